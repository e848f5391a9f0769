#include "platform/render/RgbImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace plk {

namespace {

bool SavePixels(const uint8_t* pixels, int width, int height, int bytesPerPixel, uint32_t format,
                const std::string& path, std::string& error) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height,
                                         bytesPerPixel * 8, width * bytesPerPixel, format);
  if (!surface) {
    error = std::string("cannot wrap the image: ") + SDL_GetError();
    return false;
  }
  const int rc = IMG_SavePNG(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace

bool SavePng(const RgbImage& image, const std::string& path, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3) {
    error = "cannot save an empty image";
    return false;
  }
  return SavePixels(image.pixels.data(), image.width, image.height, 3, SDL_PIXELFORMAT_RGB24, path,
                    error);
}

bool SaveRgbaPng(const uint8_t* rgba, int width, int height, const std::string& path,
                 std::string& error) {
  return SavePixels(rgba, width, height, 4, SDL_PIXELFORMAT_RGBA32, path, error);
}

bool LoadPng(const std::string& path, RgbImage& out, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = "cannot read " + path + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
  SDL_FreeSurface(loaded);
  if (!rgb) {
    error = std::string("cannot convert ") + path + ": " + SDL_GetError();
    return false;
  }
  out.width = rgb->w;
  out.height = rgb->h;
  out.pixels.resize(static_cast<size_t>(rgb->w) * rgb->h * 3);
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * rgb->w * 3],
                static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch,
                static_cast<size_t>(rgb->w) * 3);
  SDL_FreeSurface(rgb);
  return true;
}

}  // namespace plk
