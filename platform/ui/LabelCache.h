#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plk {

// The pictures of the labels a launch renders first, kept in one file of the cache folder, so the
// next launch of the same build copies them instead of rendering their glyphs: the first frame's
// text then costs one read. The file holds the looks asked for among the first kKept (the first
// frame's labels and a few after); it is read at the first look asked for and written once, when
// the kKept-th has been asked for or the cache closes, only if a look was missing from it. A file
// that is missing, damaged or another build's holds nothing. Labels are white text, so only the
// pixels' alpha is kept (a quarter of the memory until the file is written, and of the file); a
// picture that is not all white is not kept. Used from the thread that draws.
class LabelCache {
 public:
  static constexpr size_t kKept = 64;

  // The process's cache, in the paint cache's folder (none when that is unset).
  static LabelCache& Shared();

  // An empty `file` keeps nothing.
  explicit LabelCache(std::filesystem::path file) : file_(std::move(file)) {}
  LabelCache(const LabelCache&) = delete;
  LabelCache& operator=(const LabelCache&) = delete;
  ~LabelCache() { Close(); }

  // Whether looks are still kept: false once closed, and the caller need not name its look.
  bool Open() const { return !file_.empty() && !closed_; }
  // The kept picture of `look` (width, height and straight-alpha RGBA rows): false when there is
  // none. Each call counts toward kKept; the one after the kKept-th closes the cache.
  bool Find(std::string_view look, int& width, int& height, std::vector<uint8_t>& pixels);
  // The picture rendered for a `look` that Find did not have.
  void Add(std::string_view look, int width, int height, const std::vector<uint8_t>& pixels);
  // Writes what is to be kept and lets it all go; later looks are neither found nor kept.
  void Close();

 private:
  struct Entry {
    std::string look;
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // one byte a pixel
    bool asked = false;          // asked for in this launch, so kept in the next
  };

  void Load();
  Entry* Named(std::string_view look);

  std::filesystem::path file_;
  std::vector<Entry> entries_;  // read from the file, then those rendered
  size_t asked_ = 0;            // looks asked for so far
  bool loaded_ = false;         // the file has been read
  bool added_ = false;          // a look was rendered, so the file is written anew
  bool closed_ = false;
};

}  // namespace plk
