/*
 * Saves and reads pictures through SDL surfaces. Both savers end in SavePixels and differ only in
 * the bytes per pixel and the format they pass, while LoadPng turns whatever it decodes into
 * packed RGB rows. Each path first asks Images for the codec calls and gives up, with the reason
 * in `error`, when it gets none.
 */
#include "platform/render/RgbImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/engine/OpenedLibrary.h"

namespace plk {

namespace {

struct ImageCalls {
  decltype(&IMG_SavePNG) savePng;
  decltype(&IMG_Load) load;
};

// On the desktop SDL2_image, and the codecs under it, are opened at the first picture saved or
// read: a run that saves none (headless play) maps none of them. A page has them linked in.
const ImageCalls* Images(std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)error;
  static constexpr ImageCalls kLinked{IMG_SavePNG, IMG_Load};
  return &kLinked;
#else
  // In the order of ImageCalls' members; keep the two in step.
  static constexpr const char* kNames[] = {"IMG_SavePNG", "IMG_Load"};
  const ImageCalls* calls = OpenCalls<ImageCalls>("libSDL2_image-2.0.so.0", kNames, error);
  if (!calls) error = "no PNG codec: " + error;
  return calls;
#endif
}

bool SavePixels(const uint8_t* pixels, int width, int height, int bytesPerPixel, uint32_t format,
                const std::string& path, std::string& error) {
  const ImageCalls* images = Images(error);
  if (!images) return false;
  // The surface borrows `pixels` rather than copying them, so they must stay alive until it is
  // freed. Rows are taken as unpadded: 100 RGB pixels make a pitch of 300 bytes.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels), width, height,
                                         bytesPerPixel * 8, width * bytesPerPixel, format);
  if (!surface) {
    error = std::string("cannot wrap the image: ") + SDL_GetError();
    return false;
  }
  const int rc = images->savePng(surface, path.c_str());
  SDL_FreeSurface(surface);
  if (rc != 0) {
    error = "cannot write " + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace

bool SavePng(const RgbImage& image, const std::string& path, std::string& error) {
  // SDL reads by width and height alone, so the buffer must match them exactly: 2 x 2 needs 12
  // bytes.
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
  const ImageCalls* images = Images(error);
  if (!images) return false;
  SDL_Surface* loaded = images->load(path.c_str());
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
  // `out` is first touched here, so a failed read leaves it as it was.
  out.width = rgb->w;
  out.height = rgb->h;
  out.pixels.resize(static_cast<size_t>(rgb->w) * rgb->h * 3);
  // Copied row by row because SDL may pad its rows: 3 pixels fill 9 bytes, but the pitch can be
  // 12.
  for (int y = 0; y < rgb->h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(y) * rgb->w * 3],
                static_cast<const uint8_t*>(rgb->pixels) + static_cast<size_t>(y) * rgb->pitch,
                static_cast<size_t>(rgb->w) * 3);
  SDL_FreeSurface(rgb);
  return true;
}

}  // namespace plk
