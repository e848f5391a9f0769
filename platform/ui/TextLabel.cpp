#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/render/Texture.h"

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

// SDL_ttf's blended output into straight-alpha RGBA rows.
void CopyToTexture(SDL_Surface* s, Texture& t) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                        static_cast<size_t>(y) * s->pitch);
    uint8_t* dst = t.Pixels() + static_cast<size_t>(y) * t.Width() * 4;
    for (int x = 0; x < s->w; ++x) {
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
  if (text_ != text) text_.assign(text);
}

bool TextLabel::Rasterise(float pixelsPerUnit) {
  if (text_.empty()) return false;
  const int px = std::clamp(static_cast<int>(std::lround(fontSize * pixelsPerUnit)), 1, 2048);
  const int wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(size.x * pixelsPerUnit))) : 0;
  if (hasTexture_ && shownText_ == text_ && shownPixelSize_ == px && shownWrap_ == wrapPx &&
      shownStyle_ == style && shownAlign_ == hAlign)
    return true;

  TTF_Font* font = FontCache::Shared().Get(style, px);
  if (!font) return false;
  TTF_SetFontWrappedAlign(font, WrappedAlign(hAlign));
  SDL_Surface* rendered =
      TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), SDL_Color{255, 255, 255, 255}, wrapPx);
  if (!rendered) return false;
  SDL_Surface* s = rendered;
  if (s->format->format != SDL_PIXELFORMAT_ARGB8888)
    s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  if (s) {
    if (!texture_)
      texture_ = std::make_shared<Texture>(s->w, s->h);
    else if (texture_->Width() != s->w || texture_->Height() != s->h)
      texture_->Resize(s->w, s->h);
    CopyToTexture(s, *texture_);
    texture_->MarkChanged();
    if (s != rendered) SDL_FreeSurface(s);
  }
  SDL_FreeSurface(rendered);
  if (!s) return false;
  shownText_ = text_;
  shownPixelSize_ = px;
  shownWrap_ = wrapPx;
  shownStyle_ = style;
  shownAlign_ = hAlign;
  hasTexture_ = true;
  ++renderCount_;
  return true;
}

const Texture* TextLabel::BuildLocal(std::vector<QuadVertex>& out, float pixelsPerUnit) {
  if (color.a <= 0.0f || !Rasterise(pixelsPerUnit)) return nullptr;
  const glm::vec2 extent = glm::vec2(texture_->Width(), texture_->Height()) / pixelsPerUnit;
  const glm::vec2 lo = RectMin(), hi = RectMax();
  glm::vec2 at;  // bottom-left of the text
  switch (hAlign) {
    case HAlign::Left:
      at.x = lo.x;
      break;
    case HAlign::Center:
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
