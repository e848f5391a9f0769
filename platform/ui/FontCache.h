#pragma once
#include <string>
#include <vector>

#include "platform/ui/FontStyle.h"

typedef struct _TTF_Font TTF_Font;

namespace plk {

// DejaVu fonts opened through SDL2_ttf, one handle per style and pixel size, kept for the
// process's life. A missing font file is a runtime failure: Get returns null, the reason is kept
// in LastError and printed once on stderr, and labels then draw nothing.
class FontCache {
 public:
  static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";

  static FontCache& Shared();
  ~FontCache();

  TTF_Font* Get(FontStyle style, int pixelSize);
  void SetDirectory(std::string directory);
  const std::string& Directory() const { return directory_; }
  const std::string& LastError() const { return lastError_; }

 private:
  FontCache() = default;
  struct Entry {
    FontStyle style;
    int size;
    TTF_Font* font;
  };
  bool initialised_ = false;
  bool reported_ = false;
  std::string directory_ = kDefaultDirectory;
  std::string lastError_;
  std::vector<Entry> fonts_;
};

}  // namespace plk
