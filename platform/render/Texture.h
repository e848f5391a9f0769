#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <mutex>
#include <vector>

namespace plk {

// An RGBA8 image (straight alpha, top row first). Back ends upload it on first use and again
// whenever Version moves on, so a change costs one upload and no change costs none.
// A painted texture makes its CPU copy only when its pixels are asked for and frees it once a back
// end has uploaded them (Release): a program that draws nothing paints nothing, and the pixels are
// painted again only if another back end, or one that lost its context, asks later. A texture
// written through Pixels() has nothing to remake it from and keeps its copy.
// A mipmapped texture's smaller levels are made on the CPU with its pixels: a GPU mip pass stalls a
// software renderer for longer than the whole start-up may take.
class Texture : public std::enable_shared_from_this<Texture> {
 public:
  // Writes the whole image into `pixels` (width x height, transparent when called); the same
  // image each time it is called.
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

  // For writing: the texture keeps its CPU copy from then on. Call MarkChanged once done.
  uint8_t* Pixels();
  // For reading: paints the CPU copy if it is not there. Valid until Release.
  const uint8_t* Pixels() const;
  void MarkChanged();
  // New size (contents cleared to transparent) and a new version.
  void Resize(int width, int height);
  // New contents and a new version: `pixels` (width x height) now, and `painter` to make them
  // again once they have been released.
  void Replace(int width, int height, std::vector<uint8_t> pixels, Painter painter);
  // Paints now unless this version has been painted before; any thread may call it to have the
  // work done ahead of need, and a reader on another thread waits for it to end.
  void Paint() const;
  // Runs the painter into a scratch image let go at once, for a painter that keeps what it paints
  // elsewhere (PaintCache): ahead of need like Paint, but the first use only reads it back.
  void Prepare() const;
  // The caller holds the pixels elsewhere now (a back end has uploaded them): a painted texture
  // frees its CPU copy.
  void Release() const;
  // Whether the CPU copy is there now.
  bool HoldsPixels() const;

  // Levels below the full image: 1 is half its size, and so on down to one pixel; none without
  // mipmaps. Their pixels are valid from Pixels() until Release.
  int MipLevels() const;
  glm::ivec2 MipSize(int level) const;
  const uint8_t* MipPixels(int level) const;

 private:
  // Makes the CPU copy if it is missing; the caller holds lock_.
  void EnsurePixels() const;
  void BuildMips() const;

  int width_;
  int height_;
  bool mipmaps_;
  uint64_t serial_;
  uint64_t version_ = 1;
  Painter painter_;  // remakes the pixels; empty once they are written directly
  // The CPU copy, a cache of what painter_ makes: empty until painted and after Release.
  mutable std::vector<uint8_t> pixels_;
  mutable std::vector<std::vector<uint8_t>> mips_;  // levels 1 and down, made with pixels_
  mutable bool paintedOnce_ = false;                // this version has been painted
  mutable std::mutex lock_;                         // painting ahead runs on another thread
};

}  // namespace plk
