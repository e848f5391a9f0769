#include "platform/render/Texture.h"

#include <cassert>

#include "platform/render/ResourceSerial.h"

namespace plk {

Texture::Texture(int width, int height, bool mipmaps)
    : width_(width),
      height_(height),
      mipmaps_(mipmaps),
      serial_(NextResourceSerial()),
      pixels_(static_cast<size_t>(width) * height * 4, 0) {
  assert(width > 0 && height > 0);
}

void Texture::Resize(int width, int height) {
  assert(width > 0 && height > 0);
  width_ = width;
  height_ = height;
  pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
  ++version_;
}

}  // namespace plk
