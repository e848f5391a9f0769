#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plk {

// Three 8-bit channels per pixel, rows top first, no padding.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  const uint8_t* At(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * width + x) * 3];
  }
};

// PNG through SDL2_image, opened at the first call on the desktop. False with a one-line reason
// on failure.
bool SavePng(const RgbImage& image, const std::string& path, std::string& error);
bool LoadPng(const std::string& path, RgbImage& out, std::string& error);
// Four 8-bit channels per pixel (straight alpha, as Texture keeps them), rows top first.
bool SaveRgbaPng(const uint8_t* rgba, int width, int height, const std::string& path,
                 std::string& error);

}  // namespace plk
