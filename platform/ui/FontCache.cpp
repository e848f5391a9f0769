#include "platform/ui/FontCache.h"

#include <cstdint>
#include <cstdio>

#include "platform/ui/TtfCalls.h"

namespace plk {
namespace {

// The next code point of UTF-8 `text` from `at`, which it moves past it; a broken sequence reads
// as U+FFFD, which the display face lacks, so such text goes to the fallback.
uint32_t NextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at++);
  if (lead < 0x80) return lead;
  const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0 || at + more > text.size()) return 0xFFFD;
  uint32_t cp = lead & (0x3F >> more);
  for (int i = 0; i < more; ++i) {
    if ((byte(at) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}

bool HasEveryGlyph(const TtfCalls& ttf, TTF_Font* font, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const uint32_t cp = NextCodePoint(text, at);
    if (cp != '\n' && !ttf.glyphIsProvided32(font, cp)) return false;
  }
  return true;
}

}  // namespace

FontCache& FontCache::Shared() {
  static FontCache cache;
  return cache;
}

FontCache::~FontCache() {
  CloseAll();
  if (initialised_) ttf_->quit();
}

void FontCache::CloseAll() {
  for (Entry& e : fonts_)
    if (e.font) ttf_->closeFont(e.font);
  fonts_.clear();
  reported_ = false;
}

void FontCache::SetDirectory(std::string directory) {
  directory_ = std::move(directory);
  CloseAll();
}

void FontCache::SetDisplayDirectory(std::string directory) {
  displayDirectory_ = std::move(directory);
  CloseAll();
}

TTF_Font* FontCache::For(std::string_view text, FontStyle style, int pixelSize) {
  if (TTF_Font* display = Get(true, style, pixelSize);
      display && HasEveryGlyph(*ttf_, display, text))
    return display;
  return Get(false, style, pixelSize);
}

TTF_Font* FontCache::Get(bool display, FontStyle style, int pixelSize) {
  for (Entry& e : fonts_) {
    if (e.display != display || e.style != style) continue;
    if (e.font && e.size != pixelSize) {
      if (ttf_->setFontSize(e.font, pixelSize) != 0) return nullptr;
      e.size = pixelSize;
    }
    return e.font;
  }
  if (!initialised_) {
    std::string why;
    if (!ttf_) ttf_ = TtfCalls::Opened(why);
    if (!ttf_ || ttf_->init() != 0) {
      lastError_ = "cannot start SDL_ttf: " + (ttf_ ? std::string(TTF_GetError()) : why);
      if (!reported_) std::fprintf(stderr, "plinkora: %s\n", lastError_.c_str());
      reported_ = true;
      return nullptr;
    }
    initialised_ = true;
  }
  // The display face's medium weight for plain text: its regular is thin on the dusky course.
  const bool bold = style == FontStyle::Bold;
  const std::string path =
      display ? displayDirectory_ + (bold ? "/LeagueSpartan-Bold.otf" : "/LeagueSpartan-Medium.otf")
              : directory_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  TTF_Font* font = ttf_->openFont(path.c_str(), pixelSize);
  if (!font) {
    lastError_ = "cannot open font " + path + ": " + TTF_GetError();
    if (!reported_) std::fprintf(stderr, "plinkora: %s\n", lastError_.c_str());
    reported_ = true;
  }
  // A failure is remembered too, so a missing file is not retried every frame.
  fonts_.push_back({display, style, pixelSize, font});
  return font;
}

}  // namespace plk
