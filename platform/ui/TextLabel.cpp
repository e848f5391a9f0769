/*
 * Renders a label's text into a white texture and places it as one tinted quad in the element's
 * rectangle. BuildLocal asks TextExtent for the size, which calls Rasterise; that returns at once
 * while text, pixel size, wrap width, style and alignment match what the texture shows. Otherwise
 * it takes the picture from the label cache or has SDL_ttf render it, then hands the texture the
 * pixels and a painter that can redo them. The shown fields change only after success, so a failed
 * render is tried again at the next call.
 */
#include "platform/ui/TextLabel.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/FontCache.h"
#include "platform/ui/LabelCache.h"
#include "platform/ui/TtfCalls.h"

namespace plk {
namespace {

int WrappedAlign(TextLabel::HAlign a) {
  switch (a) {
    case TextLabel::HAlign::Left:
      return TTF_WRAPPED_ALIGN_LEFT;
    case TextLabel::HAlign::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextLabel::HAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
  }
  return TTF_WRAPPED_ALIGN_CENTER;
}

// What a label's texture shows: all it takes to render it again.
struct TextLook {
  std::string text;
  FontStyle style;
  int pixelSize;
  int wrapPixels;  // 0: lines break at newlines only
  TextLabel::HAlign align;
};

// The look in white as SDL_ttf blends it, ARGB8888; null when it cannot be rendered.
SDL_Surface* RenderText(const TextLook& look) {
  TTF_Font* font = FontCache::Shared().For(look.text, look.style, look.pixelSize);
  if (!font) return nullptr;
  const TtfCalls& ttf = *FontCache::Shared().Ttf();
  ttf.setFontWrappedAlign(font, WrappedAlign(look.align));
  SDL_Surface* rendered = ttf.renderUtf8BlendedWrapped(
      font, look.text.c_str(), SDL_Color{255, 255, 255, 255}, look.wrapPixels);
  // A failed render passes through as null; other formats are converted because CopyPixels unpacks
  // 32-bit ARGB words.
  if (!rendered || rendered->format->format == SDL_PIXELFORMAT_ARGB8888) return rendered;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  return converted;
}

// The look as the label cache names it, the fonts' folders included: other fonts draw otherwise.
std::string Named(const TextLook& look) {
  const FontCache& fonts = FontCache::Shared();
  // The colour is left out because the pixels are rendered white and tinted only when drawn.
  return fonts.DisplayDirectory() + " " + fonts.Directory() + " " +
         std::to_string(static_cast<int>(look.style)) + " " + std::to_string(look.pixelSize) + " " +
         std::to_string(look.wrapPixels) + " " + std::to_string(static_cast<int>(look.align)) +
         " " + look.text;
}

// The surface into straight-alpha RGBA rows `width` pixels long, as far as both reach.
void CopyPixels(const SDL_Surface* s, uint8_t* pixels, int width, int height) {
  const int w = std::min(s->w, width), h = std::min(s->h, height);
  for (int y = 0; y < h; ++y) {
    // Rows are stepped by the pitch in bytes, since a surface may pad them beyond its width.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<size_t>(y) * s->pitch);
    uint8_t* dst = pixels + static_cast<size_t>(y) * width * 4;
    for (int x = 0; x < w; ++x) {
      // For example, 0x80FFFFFF becomes the bytes 255, 255, 255, 128.
      const uint32_t p = row[x];
      dst[x * 4 + 0] = static_cast<uint8_t>(p >> 16);
      dst[x * 4 + 1] = static_cast<uint8_t>(p >> 8);
      dst[x * 4 + 2] = static_cast<uint8_t>(p);
      dst[x * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
  }
}

}  // namespace

void TextLabel::SetText(std::string_view text) {
  // No flag marks the change: Rasterise notices it by comparing text_ with shownText_.
  if (text_ != text) text_.assign(text);
}

void TextLabel::Reserve(size_t length) {
  text_.reserve(length);
  shownText_.reserve(length);
}

int TextLabel::PixelSize(float pixelsPerUnit) const {
  // A font size of 36 at 1.5 pixels per unit gives 54.
  return std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), kMinPixelSize, 2048);
}

bool TextLabel::Rasterise(float pixelsPerUnit) {
  if (text_.empty()) return false;
  const int px = PixelSize(pixelsPerUnit);
  // A very narrow wrapping label still gets 1 pixel, because 0 would turn wrapping off.
  const int wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(size.x * pixelsPerUnit))) : 0;
  if (hasTexture_ && shownText_ == text_ && shownPixelSize_ == px && shownWrap_ == wrapPx &&
      shownStyle_ == style && shownAlign_ == hAlign)
    return true;

  TextLook look{std::string(text_), style, px, wrapPx, hAlign};
  LabelCache& kept = LabelCache::Shared();
  // An empty name stands for a closed cache, which spares building the string. Find may itself
  // close the cache, and Add then does nothing.
  const std::string name = kept.Open() ? Named(look) : std::string();
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  if (name.empty() || !kept.Find(name, width, height, pixels)) {
    SDL_Surface* s = RenderText(look);
    if (!s) return false;
    width = s->w;
    height = s->h;
    pixels.resize(static_cast<size_t>(width) * height * 4);
    CopyPixels(s, pixels.data(), width, height);
    // The surface goes at once; the texture's copy goes once a back end has uploaded it.
    SDL_FreeSurface(s);
    if (!name.empty()) kept.Add(name, width, height, pixels);
  }
  // The painter owns its copy of the look, so it redraws this picture even after the label's
  // fields have changed.
  Texture::Painter again = [look = std::move(look)](uint8_t* out, int w, int h) {
    if (SDL_Surface* redone = RenderText(look)) {
      CopyPixels(redone, out, w, h);
      SDL_FreeSurface(redone);
    }
  };
  if (!texture_) texture_ = std::make_shared<Texture>(width, height, again, false);
  texture_->Replace(width, height, std::move(pixels), std::move(again));
  shownText_ = text_;
  shownPixelSize_ = px;
  shownWrap_ = wrapPx;
  shownStyle_ = style;
  shownAlign_ = hAlign;
  hasTexture_ = true;
  ++renderCount_;
  return true;
}

glm::vec2 TextLabel::TextExtent(float pixelsPerUnit) {
  if (!Rasterise(pixelsPerUnit)) return glm::vec2(0.0f);
  // Pixels back to canvas units: a texture 300 pixels wide at 1.5 pixels per unit is 200 units
  // wide.
  return glm::vec2(texture_->Width(), texture_->Height()) / pixelsPerUnit;
}

const Texture* TextLabel::BuildLocal(std::vector<QuadVertex>& out, float pixelsPerUnit) {
  // A fully transparent label returns before rasterising, so its text is not rendered until it can
  // be seen.
  if (color.a <= 0.0f) return nullptr;
  const glm::vec2 extent = TextExtent(pixelsPerUnit);
  if (extent.x <= 0.0f) return nullptr;
  const glm::vec2 lo = RectMin(), hi = RectMax();
  glm::vec2 at;  // bottom-left of the text
  switch (hAlign) {
    case HAlign::Left:
      at.x = lo.x;
      break;
    case HAlign::Center:
      // Text wider than the rectangle overhangs both sides equally: from 0 to 100 with an extent
      // of 120, it starts at -10.
      at.x = (lo.x + hi.x - extent.x) * 0.5f;
      break;
    case HAlign::Right:
      at.x = hi.x - extent.x;
      break;
  }
  switch (vAlign) {
    case VAlign::Top:
      at.y = hi.y - extent.y;
      break;
    case VAlign::Middle:
      at.y = (lo.y + hi.y - extent.y) * 0.5f;
      break;
    case VAlign::Bottom:
      at.y = lo.y;
      break;
  }
  AppendRect(out, at, at + extent, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
  return texture_.get();
}

}  // namespace plk
