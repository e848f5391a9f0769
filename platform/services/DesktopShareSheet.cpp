/*
 * Shares an image and a text by saving the image to a file, copying the text to the clipboard and
 * opening the file with the system's handler. The path is fixed at construction, so each share
 * overwrites the same file and earlier records name the newest image. A failed save or opening
 * makes Share return false; a clipboard failure does not.
 */
#include "platform/services/DesktopShareSheet.h"

#include <SDL.h>

#include <cstdio>
#include <system_error>

#include "platform/render/RgbImage.h"
#include "platform/services/SystemHandler.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebPage.h"
#endif

namespace plk {
namespace {

std::filesystem::path AbsoluteImagePath(const std::filesystem::path& cacheDir) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::absolute(cacheDir, ec);
  // The error_code overload reports failure through ec rather than by throwing; the directory is
  // then used as given.
  if (ec) dir = cacheDir;
  return (dir / ShareSheet::kImageName).lexically_normal();
}

}  // namespace

DesktopShareSheet::DesktopShareSheet(const std::filesystem::path& cacheDir, SystemHandler* handler,
                                     bool useClipboard)
    : imagePath_(AbsoluteImagePath(cacheDir)), handler_(handler), useClipboard_(useClipboard) {}

bool DesktopShareSheet::Share(const RgbImage& image, std::string_view subject,
                              std::string_view text) {
  std::error_code ec;
  std::filesystem::create_directories(imagePath_.parent_path(), ec);
  std::string error;
  if (ec) error = "cannot make " + imagePath_.parent_path().string() + ": " + ec.message();
  // SavePng is skipped when ec is set, so error still holds the directory's message.
  if (ec || !SavePng(image, imagePath_.string(), error)) {
    std::fprintf(stderr, "plinkora: nothing shared: %s\n", error.c_str());
    return false;
  }
  // Recorded once the file is saved, so a share whose opening fails below is listed too.
  shares_.push_back({std::string(subject), std::string(text), imagePath_});
#ifdef __EMSCRIPTEN__
  // SDL keeps clipboard text to itself in the browser; the player's clipboard is the page's.
  if (useClipboard_) WebPage::CopyText(shares_.back().text);
#else
  if (useClipboard_ && SDL_SetClipboardText(shares_.back().text.c_str()) != 0)
    std::fprintf(stderr, "plinkora: share text not put on the clipboard: %s\n", SDL_GetError());
#endif
  if (handler_ && !handler_->Open(imagePath_.string(), error)) {
    std::fprintf(stderr, "plinkora: shared image not opened: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace plk
