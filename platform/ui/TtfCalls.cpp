#include "platform/ui/TtfCalls.h"

#include "platform/engine/OpenedLibrary.h"

namespace plk {
#ifdef __EMSCRIPTEN__
namespace {

// The memory read goes with the font: SDL_ttf closes the stream when it closes the font.
int CloseWithBytes(SDL_RWops* stream) {
  SDL_free(stream->hidden.mem.base);
  SDL_FreeRW(stream);
  return 0;
}

// In the page every read of a file is a call out to JavaScript, and FreeType reads a face in many
// small pieces, each a seek and a read: the file is read into memory in one go instead.
TTF_Font* OpenFontInMemory(const char* file, int pixelSize) {
  size_t size = 0;
  void* bytes = SDL_LoadFile(file, &size);
  if (!bytes) return nullptr;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  if (!stream) {
    SDL_free(bytes);
    return nullptr;
  }
  stream->close = CloseWithBytes;
  return TTF_OpenFontRW(stream, 1, pixelSize);
}

}  // namespace
#endif

const TtfCalls* TtfCalls::Opened(std::string& why) {
#ifdef __EMSCRIPTEN__
  (void)why;
  static constexpr TtfCalls kLinked{TTF_Init,
                                    TTF_Quit,
                                    OpenFontInMemory,
                                    TTF_SetFontSize,
                                    TTF_CloseFont,
                                    TTF_GlyphIsProvided32,
                                    TTF_SetFontWrappedAlign,
                                    TTF_RenderUTF8_Blended_Wrapped};
  return &kLinked;
#else
  static constexpr const char* kNames[] = {"TTF_Init",
                                           "TTF_Quit",
                                           "TTF_OpenFont",
                                           "TTF_SetFontSize",
                                           "TTF_CloseFont",
                                           "TTF_GlyphIsProvided32",
                                           "TTF_SetFontWrappedAlign",
                                           "TTF_RenderUTF8_Blended_Wrapped"};
  return OpenCalls<TtfCalls>("libSDL2_ttf-2.0.so.0", kNames, why);
#endif
}

}  // namespace plk
