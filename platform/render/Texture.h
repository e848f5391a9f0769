#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <mutex>
#include <vector>

namespace plk {

// An RGBA8 image kept on the CPU (straight alpha, top row first). Back ends upload it on first use
// and again whenever Version moves on, so a change costs one upload and no change costs none.
// A mipmapped texture keeps its smaller levels too, made on the CPU whenever its pixels change:
// a GPU mip pass stalls a software renderer for longer than the whole start-up may take.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // Writes the whole image into `pixels` (width x height, transparent when called).
  using Painter = std::function<void(uint8_t* pixels, int width, int height)>;

  // A transparent texture; `mipmaps` for images drawn much smaller than their pixels (icons).
  Texture(int width, int height, bool mipmaps = false);
  // Painted by `painter` when its pixels are first asked for: never, if nothing draws it.
  Texture(int width, int height, Painter painter, bool mipmaps);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Mipmaps() const { return mipmaps_; }
  uint64_t Serial() const { return serial_; }
  uint64_t Version() const { return version_; }

  // Pixel writes go through Pixels(); call MarkChanged once they are done.
  uint8_t* Pixels();
  const uint8_t* Pixels() const;
  void MarkChanged();
  // New size (contents cleared to transparent) and a new version.
  void Resize(int width, int height);
  // Runs a waiting painter now; any thread may call it to have the work done ahead of need, and
  // a reader on another thread waits for it to end.
  void Paint() const;

  // Levels below the full image: 1 is half its size, and so on down to one pixel; none without
  // mipmaps. Their pixels are valid once Pixels() has been called.
  int MipLevels() const;
  glm::ivec2 MipSize(int level) const;
  const uint8_t* MipPixels(int level) const;

 private:
  void BuildMips();

  int width_;
  int height_;
  bool mipmaps_;
  uint64_t serial_;
  uint64_t version_ = 1;
  std::vector<uint8_t> pixels_;             // empty until a waiting painter has run
  std::vector<std::vector<uint8_t>> mips_;  // levels 1 and down
  Painter painter_;                         // cleared once it has painted
  mutable std::once_flag painted_;
};

}  // namespace plk
