#include "platform/ui/LabelCache.h"

#include <cstring>
#include <string>
#include <utility>

#include "platform/engine/CacheFile.h"
#include "platform/ui/PaintCache.h"

namespace plk {
namespace {

// The file's entries, one after another: the look's length and text, the width and height, then
// the pixels' alpha.
uint64_t Key() { return CacheFile::ProgramKey("labels"); }

// Straight-alpha RGBA pixels' alpha when every pixel is white, else nothing.
std::vector<uint8_t> AlphaOfWhite(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> alpha(pixels.size() / 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    const uint8_t* p = &pixels[i * 4];
    if ((p[0] & p[1] & p[2]) != 255) return {};
    alpha[i] = p[3];
  }
  return alpha;
}

void Put(std::vector<uint8_t>& out, uint32_t value) {
  const auto* b = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), b, b + sizeof value);
}

bool Take(const std::vector<uint8_t>& in, size_t& at, uint32_t& value) {
  if (in.size() - at < sizeof value) return false;
  std::memcpy(&value, in.data() + at, sizeof value);
  at += sizeof value;
  return true;
}

// Wider or taller than any texture a label may have (its font size is clamped).
constexpr uint32_t kLargestSide = 16384;

}  // namespace

LabelCache& LabelCache::Shared() {
  static LabelCache cache(PaintCache::Keeping() ? PaintCache::Folder() / "labels.cache"
                                                : std::filesystem::path());
  return cache;
}

void LabelCache::Load() {
  loaded_ = true;
  const uint64_t key = Key();
  std::vector<uint8_t> bytes;
  if (!key || !CacheFile::Read(file_, key, bytes)) return;
  size_t at = 0;
  while (at < bytes.size()) {
    uint32_t length = 0, width = 0, height = 0;
    if (!Take(bytes, at, length) || bytes.size() - at < length) break;
    Entry e;
    e.look.assign(reinterpret_cast<const char*>(bytes.data() + at), length);
    at += length;
    if (!Take(bytes, at, width) || !Take(bytes, at, height) || width > kLargestSide ||
        height > kLargestSide)
      break;
    const size_t size = static_cast<size_t>(width) * height;
    if (bytes.size() - at < size) break;
    e.width = static_cast<int>(width);
    e.height = static_cast<int>(height);
    e.alpha.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                   bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
    entries_.push_back(std::move(e));
  }
  // A file that does not read to its end is not this cache's: nothing of it is trusted.
  if (at != bytes.size()) entries_.clear();
}

LabelCache::Entry* LabelCache::Named(std::string_view look) {
  for (Entry& e : entries_)
    if (e.look == look) return &e;
  return nullptr;
}

bool LabelCache::Find(std::string_view look, int& width, int& height,
                      std::vector<uint8_t>& pixels) {
  if (!Open()) return false;
  if (asked_ == kKept) {
    Close();
    return false;
  }
  if (!loaded_) Load();
  ++asked_;
  Entry* e = Named(look);
  if (!e) return false;
  e->asked = true;
  width = e->width;
  height = e->height;
  pixels.resize(e->alpha.size() * 4);
  for (size_t i = 0; i < e->alpha.size(); ++i) {
    std::memset(&pixels[i * 4], 255, 3);
    pixels[i * 4 + 3] = e->alpha[i];
  }
  return true;
}

void LabelCache::Add(std::string_view look, int width, int height,
                     const std::vector<uint8_t>& pixels) {
  if (!Open() || Named(look)) return;
  std::vector<uint8_t> alpha = AlphaOfWhite(pixels);
  if (alpha.empty()) return;
  entries_.push_back({std::string(look), width, height, std::move(alpha), true});
  added_ = true;
}

void LabelCache::Close() {
  if (closed_) return;
  closed_ = true;
  const uint64_t key = Key();
  if (added_ && key) {
    std::vector<uint8_t> bytes;
    for (const Entry& e : entries_) {
      if (!e.asked) continue;
      Put(bytes, static_cast<uint32_t>(e.look.size()));
      bytes.insert(bytes.end(), e.look.begin(), e.look.end());
      Put(bytes, static_cast<uint32_t>(e.width));
      Put(bytes, static_cast<uint32_t>(e.height));
      bytes.insert(bytes.end(), e.alpha.begin(), e.alpha.end());
    }
    // A copy that cannot be written costs the next launch its renders, nothing more.
    std::string error;
    CacheFile::Write(file_, key, bytes, error);
  }
  entries_.clear();
  entries_.shrink_to_fit();
}

}  // namespace plk
