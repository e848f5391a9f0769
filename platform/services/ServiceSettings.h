#pragma once
#include <string>

#include "platform/engine/SceneSystem.h"

namespace plk {

// The build's settings for the online services, read by the scene's builders: the hits
// leaderboard's identifier, the store page a good rating opens and the store link a share ends
// with. The defaults are the desktop build's own.
class ServiceSettings final : public SceneSystem {
 public:
  // The game-services platform's leaderboard identifiers are 18 characters.
  std::string leaderboard_hits = "CgkIp1nk0ra0EAIQAQ";
  std::string androidURL = "https://play.google.com/store/apps/details?id=com.plinkora.game";
  std::string storeLink = "https://play.google.com/store/apps/details?id=com.plinkora.game";
};

}  // namespace plk
