#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/ShareSheet.h"

namespace plk {

class SystemHandler;

// The share sheet on the desktop: the image is written as PNG to <cache-dir>/shared img.png, the
// text goes on the clipboard (when there is a window to own it) and the image is opened with the
// system's handler. Without a handler (headless) nothing is opened; every share is recorded.
class DesktopShareSheet final : public ShareSheet {
 public:
  struct Shared {
    std::string subject;
    std::string text;
    std::filesystem::path image;  // absolute
  };

  // `handler` may be null; a given one outlives the sheet. `useClipboard` only with a window.
  DesktopShareSheet(const std::filesystem::path& cacheDir, SystemHandler* handler,
                    bool useClipboard);

  bool Share(const RgbImage& image, std::string_view subject, std::string_view text) override;

  const std::filesystem::path& ImagePath() const { return imagePath_; }
  // Every share started, in order (the state dump reads it).
  const std::vector<Shared>& Shares() const { return shares_; }

 private:
  std::filesystem::path imagePath_;  // absolute, so the handler never takes it for an option
  SystemHandler* handler_;           // null: record only
  bool useClipboard_;
  std::vector<Shared> shares_;
};

}  // namespace plk
