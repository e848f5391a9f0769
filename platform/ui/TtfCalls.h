#pragma once
#include <SDL_ttf.h>

#include <string>

namespace plk {

// The SDL2_ttf calls the game makes. On the desktop the library, and FreeType, HarfBuzz and GLib
// under it, is opened at the first font asked for: a run that sets no text (headless play) maps
// none of them. A page has it linked in.
struct TtfCalls {
  decltype(&TTF_Init) init;
  decltype(&TTF_Quit) quit;
  decltype(&TTF_OpenFont) openFont;
  decltype(&TTF_SetFontSize) setFontSize;
  decltype(&TTF_CloseFont) closeFont;
  decltype(&TTF_GlyphIsProvided32) glyphIsProvided32;
  decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) renderUtf8BlendedWrapped;

  // Null with `why` when the library cannot be opened.
  static const TtfCalls* Opened(std::string& why);
};

}  // namespace plk
