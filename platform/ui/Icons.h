#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace plk {

// The game's pictures, painted by our own code into one mipmapped atlas the first time one is
// drawn (headless, never). All are white on transparent, to be tinted by the image's colour.
// RoundedRect has borders for sliced panels and buttons; White is a plain square; SoftDot a blurred
// disc for particles.
enum class Icon : uint8_t {
  Diamond,
  Gear,
  SpeakerOn,
  SpeakerOff,
  VibrationOn,
  VibrationOff,
  Star,
  StarOutline,
  Gift,
  Play,
  Leaderboard,
  Share,
  Close,
  Disc,
  RoundedRect,
  White,
  SoftDot,
};
inline constexpr int kIconCount = 17;

class Icons {
 public:
  static constexpr int kCellPixels = 128;

  static std::shared_ptr<const Sprite> Get(Icon icon);
  // Paints the atlas now, on the calling thread: start-up work another thread can do while the
  // window opens. A draw that needs the atlas meanwhile waits for it. Kept by PaintCache.
  static void PaintAhead();
  static std::string_view Name(Icon icon);
};

}  // namespace plk
