#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace plk {

// An RGBA8 image kept on the CPU (straight alpha, top row first). Back ends upload it on first use
// and again whenever Version moves on, so a change costs one upload and no change costs none.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // A transparent texture; `mipmaps` for images drawn much smaller than their pixels (icons).
  Texture(int width, int height, bool mipmaps = false);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Mipmaps() const { return mipmaps_; }
  uint64_t Serial() const { return serial_; }
  uint64_t Version() const { return version_; }

  // Pixel writes go through Pixels(); call MarkChanged once they are done.
  uint8_t* Pixels() { return pixels_.data(); }
  const uint8_t* Pixels() const { return pixels_.data(); }
  void MarkChanged() { ++version_; }
  // New size (contents cleared to transparent) and a new version.
  void Resize(int width, int height);

 private:
  int width_;
  int height_;
  bool mipmaps_;
  uint64_t serial_;
  uint64_t version_ = 1;
  std::vector<uint8_t> pixels_;
};

}  // namespace plk
