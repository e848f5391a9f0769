#pragma once
#include <string_view>

#include "platform/engine/SceneSystem.h"

namespace plk {

struct RgbImage;

// The device's share sheet. Components reach it as the scene's system:
//   GetScene().GetSystem<ShareSheet>()->Share(capture, subject, text);
class ShareSheet : public SceneSystem {
 public:
  static constexpr const char* kImageName = "shared img.png";

  ~ShareSheet() override = default;
  // Shares `image` (written as kImageName in the cache folder, replacing the last one) with a
  // subject and a text, and returns at once: the sheet runs outside the game, which loses focus
  // while it is open and gets it back when the player returns. False when the share could not
  // be started; whether the player then shared or cancelled is never known.
  virtual bool Share(const RgbImage& image, std::string_view subject, std::string_view text) = 0;
};

}  // namespace plk
