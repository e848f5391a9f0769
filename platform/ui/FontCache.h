#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/FontStyle.h"

typedef struct _TTF_Font TTF_Font;

namespace plk {

struct TtfCalls;

// The game's fonts opened through SDL2_ttf, one handle per face and style, kept for the process's
// life and set to each pixel size as it is asked for: every handle holds its face's tables and
// shaper (about 150 KB), and a label is rendered once, so a size change costs little. Text is set
// in the display face, League Spartan, when it has every glyph of the text; otherwise in DejaVu
// Sans, which has nearly all of them (SDL_ttf draws a string with one font, so a missing glyph
// sends the whole text to the fallback). A missing font file is a runtime failure: a missing
// display face leaves everything in DejaVu; with DejaVu missing too, For returns null. The reason
// is kept in LastError and printed once on stderr.
class FontCache {
 public:
  static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
  static constexpr const char* kDisplayDirectory = "/usr/share/fonts/opentype/league-spartan";

  static FontCache& Shared();
  ~FontCache();

  // The font to set `text` in (UTF-8), at `pixelSize` until the next call.
  TTF_Font* For(std::string_view text, FontStyle style, int pixelSize);
  // The fallback face's folder, and the display face's.
  void SetDirectory(std::string directory);
  void SetDisplayDirectory(std::string directory);
  const std::string& Directory() const { return directory_; }
  const std::string& DisplayDirectory() const { return displayDirectory_; }
  const std::string& LastError() const { return lastError_; }
  // SDL2_ttf's calls, once a font has been opened (null before).
  const TtfCalls* Ttf() const { return ttf_; }

 private:
  FontCache() = default;
  struct Entry {
    bool display;
    FontStyle style;
    int size;  // the size the font is set to
    TTF_Font* font;
  };
  TTF_Font* Get(bool display, FontStyle style, int pixelSize);
  void CloseAll();

  const TtfCalls* ttf_ = nullptr;
  bool initialised_ = false;
  bool reported_ = false;
  std::string directory_ = kDefaultDirectory;
  std::string displayDirectory_ = kDisplayDirectory;
  std::string lastError_;
  std::vector<Entry> fonts_;
};

}  // namespace plk
