#pragma once
#include <string>
#include <string_view>

#include "platform/engine/SceneSystem.h"

namespace plk {

// The build's settings for the online services, read by the scene's builders: the hits
// leaderboard's identifier, the store page a good rating opens and the store link a share ends
// with. The defaults are the desktop build's own; the app may be given others.
class ServiceSettings final : public SceneSystem {
 public:
  static constexpr const char* kDefaultLeaderboardId = "CgkIp1nk0ra0EAIQAQ";
  static constexpr const char* kDefaultStorePage =
      "https://play.google.com/store/apps/details?id=com.plinkora.game";
  static constexpr const char* kDefaultStoreLink = kDefaultStorePage;

  // The game-services platform's leaderboard identifiers: 18 letters, digits, '_' or '-'.
  static bool IsWellFormedLeaderboardId(std::string_view id);

  std::string leaderboard_hits = kDefaultLeaderboardId;  // the hits leaderboard
  std::string androidURL = kDefaultStorePage;            // opened by a good rating
  std::string storeLink = kDefaultStoreLink;             // appended to the share text
};

}  // namespace plk
