/*
 * Opens fonts on demand and hands out the same handle for a repeated style and size. SDL_ttf is
 * started by the first lookup that finds no entry. The cache owns the handles, so callers must not
 * close them.
 */
#include "platform/ui/FontCache.h"

#include <cstdio>

#include <SDL_ttf.h>

namespace plk {

FontCache& FontCache::Shared() {
  static FontCache cache;
  return cache;
}

FontCache::~FontCache() {
  for (Entry& e : fonts_)
    if (e.font) TTF_CloseFont(e.font);
  // Fonts must be closed before this shuts the library down.
  if (initialised_) TTF_Quit();
}

// Closes every open font, so pointers Get returned earlier are dead and must be fetched again.
// Clearing the entries also forgets remembered failures.
void FontCache::SetDirectory(std::string directory) {
  directory_ = std::move(directory);
  for (Entry& e : fonts_)
    if (e.font) TTF_CloseFont(e.font);
  fonts_.clear();
  reported_ = false;
}

TTF_Font* FontCache::Get(FontStyle style, int pixelSize) {
  for (const Entry& e : fonts_)
    if (e.style == style && e.size == pixelSize) return e.font;
  if (!initialised_) {
    if (TTF_Init() != 0) {
      lastError_ = std::string("cannot start SDL_ttf: ") + TTF_GetError();
      if (!reported_) std::fprintf(stderr, "plinkora: %s\n", lastError_.c_str());
      reported_ = true;
      return nullptr;
    }
    initialised_ = true;
  }
  const std::string path =
      directory_ + (style == FontStyle::Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font) {
    lastError_ = "cannot open font " + path + ": " + TTF_GetError();
    if (!reported_) std::fprintf(stderr, "plinkora: %s\n", lastError_.c_str());
    reported_ = true;
  }
  // A failure is remembered too, so a missing file is not retried every frame.
  fonts_.push_back({style, pixelSize, font});
  return font;
}

}  // namespace plk
