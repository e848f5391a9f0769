#pragma once
#include <string_view>

namespace plk {

// What the services announce to the folders above them (scene events, raised at once; see
// SceneEvents).

// The leaderboard screen of `leaderboardId` was asked for; the game draws it.
struct LeaderboardShown {
  std::string_view leaderboardId;
};

}  // namespace plk
