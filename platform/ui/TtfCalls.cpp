#include "platform/ui/TtfCalls.h"

#include "platform/engine/OpenedLibrary.h"

namespace plk {

const TtfCalls* TtfCalls::Opened(std::string& why) {
#ifdef __EMSCRIPTEN__
  (void)why;
  static constexpr TtfCalls kLinked{TTF_Init,
                                    TTF_Quit,
                                    TTF_OpenFont,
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
