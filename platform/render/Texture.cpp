/*
 * Holds RGBA pixels and their mip chain, either owned outright or made on demand by a painter.
 * While a painter is set, Release can drop the memory and EnsurePixels paints it again at the next
 * need; writable access and Resize remove the painter, and from then on the pixels stay. lock_
 * guards the pixel data during each call, but not later use of a returned pointer. A raised
 * version_ marks changed content, while serial_ is set once at construction.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>

#include "platform/render/ResourceSerial.h"

namespace plk {
namespace {

// Also gives row offsets: ByteCount(width, y) is where row y starts.
size_t ByteCount(int width, int height) { return static_cast<size_t>(width) * height * 4; }

// Each pixel the plain average of the 2 x 2 block above it, as a GPU's mip pass does; an odd last
// row or column is left out.
void HalveInto(const uint8_t* src, glm::ivec2 from, std::vector<uint8_t>& dst, glm::ivec2 to) {
  dst.resize(ByteCount(to.x, to.y));
  // A source one pixel wide or high has no neighbour on that side, so the step is 0 and the same
  // pixel counts twice.
  const int sx = from.x > 1 ? 1 : 0, sy = from.y > 1 ? 1 : 0;
  for (int y = 0; y < to.y; ++y)
    for (int x = 0; x < to.x; ++x) {
      const uint8_t* a = src + ByteCount(from.x, 2 * y) + static_cast<size_t>(2 * x) * 4;
      const uint8_t* b = a + static_cast<size_t>(sx) * 4;
      const uint8_t* c = a + ByteCount(from.x, sy);
      const uint8_t* d = c + static_cast<size_t>(sx) * 4;
      uint8_t* out = &dst[ByteCount(to.x, y) + static_cast<size_t>(x) * 4];
      for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>((a[i] + b[i] + c[i] + d[i] + 2) / 4);
    }
}

}  // namespace

Texture::Texture(int width, int height, bool mipmaps)
    : width_(width),
      height_(height),
      mipmaps_(mipmaps),
      serial_(NextResourceSerial()),
      pixels_(ByteCount(width, height), 0) {
  assert(width > 0 && height > 0);
  if (mipmaps_) BuildMips();
}

Texture::Texture(int width, int height, Painter painter, bool mipmaps)
    : width_(width),
      height_(height),
      mipmaps_(mipmaps),
      serial_(NextResourceSerial()),
      painter_(std::move(painter)) {
  assert(width > 0 && height > 0 && painter_);
}

// The caller must hold lock_. The painter starts from zeroed pixels.
void Texture::EnsurePixels() const {
  if (!pixels_.empty()) return;
  assert(painter_ && "only a painted texture lets its pixels go");
  pixels_.assign(ByteCount(width_, height_), 0);
  painter_(pixels_.data(), width_, height_);
  paintedOnce_ = true;
  if (mipmaps_) BuildMips();
}

void Texture::Paint() const {
  const std::lock_guard hold(lock_);
  // Only the first painting happens here: after a Release paintedOnce_ is still true, and
  // repainting waits until pixels are asked for.
  if (painter_ && !paintedOnce_) EnsurePixels();
}

void Texture::Prepare() const {
  const std::lock_guard hold(lock_);
  if (!painter_ || !pixels_.empty()) return;
  // The result is thrown away and the texture's own state stays as it was; any lasting effect is
  // the painter's own.
  std::vector<uint8_t> scratch(ByteCount(width_, height_), 0);
  painter_(scratch.data(), width_, height_);
}

// Mips and version_ do not follow writes through this pointer until MarkChanged is called.
uint8_t* Texture::Pixels() {
  const std::lock_guard hold(lock_);
  EnsurePixels();
  // The caller is about to write what no painter would make.
  painter_ = nullptr;
  return pixels_.data();
}

const uint8_t* Texture::Pixels() const {
  const std::lock_guard hold(lock_);
  EnsurePixels();
  return pixels_.data();
}

void Texture::MarkChanged() {
  const std::lock_guard hold(lock_);
  EnsurePixels();
  if (mipmaps_) BuildMips();
  ++version_;
}

void Texture::Resize(int width, int height) {
  assert(width > 0 && height > 0);
  const std::lock_guard hold(lock_);
  // The old painter must go, or a later Release would let it bring back its picture in place of
  // this content.
  painter_ = nullptr;
  width_ = width;
  height_ = height;
  pixels_.assign(ByteCount(width, height), 0);
  if (mipmaps_) BuildMips();
  ++version_;
}

// After a Release the new painter is what refills the texture, so it should make the same picture
// as `pixels`.
void Texture::Replace(int width, int height, std::vector<uint8_t> pixels, Painter painter) {
  assert(width > 0 && height > 0 && painter && pixels.size() == ByteCount(width, height));
  const std::lock_guard hold(lock_);
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  painter_ = std::move(painter);
  paintedOnce_ = true;
  if (mipmaps_) BuildMips();
  ++version_;
}

void Texture::Release() const {
  const std::lock_guard hold(lock_);
  // Without a painter the pixels could not be made again, so they are kept.
  if (!painter_) return;
  // Swapped out rather than cleared, so the memory itself goes back.
  std::vector<uint8_t>().swap(pixels_);
  std::vector<std::vector<uint8_t>>().swap(mips_);
}

bool Texture::HoldsPixels() const {
  const std::lock_guard hold(lock_);
  return !pixels_.empty();
}

int Texture::MipLevels() const {
  if (!mipmaps_) return 0;
  int levels = 0;
  // Counts the levels below full size: 8 x 2 goes 8, 4, 2, 1 and has 3.
  for (int size = std::max(width_, height_); size > 1; size /= 2) ++levels;
  return levels;
}

glm::ivec2 Texture::MipSize(int level) const {
  assert(level >= 0 && level <= MipLevels());
  // The shorter side stops at 1: 5 x 3 becomes 2 x 1, then 1 x 1.
  return {std::max(1, width_ >> level), std::max(1, height_ >> level)};
}

const uint8_t* Texture::MipPixels(int level) const {
  assert(level >= 1 && level <= MipLevels());
  const std::lock_guard hold(lock_);
  EnsurePixels();
  // Level 0 is pixels_ itself, so mips_ starts at level 1.
  return mips_[static_cast<size_t>(level - 1)].data();
}

void Texture::BuildMips() const {
  // Sized up front so the vectors do not move while `above` points into one. Each level is made
  // from the one before it, so the order matters and pixels_ must be filled first.
  mips_.resize(static_cast<size_t>(MipLevels()));
  const uint8_t* above = pixels_.data();
  for (int level = 1; level <= MipLevels(); ++level) {
    std::vector<uint8_t>& mip = mips_[static_cast<size_t>(level - 1)];
    HalveInto(above, MipSize(level - 1), mip, MipSize(level));
    above = mip.data();
  }
}

}  // namespace plk
