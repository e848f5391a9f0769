#pragma once
#include <string_view>

namespace plk {

// What the services announce to the folders above them (scene events, raised at once; see
// SceneEvents).

// The leaderboard screen of `leaderboardId` was asked for; the game draws it.
struct LeaderboardShown {
  std::string_view leaderboardId;
};

// What the ad controller announces: a rewarded video of one kind was watched to the end and its
// reward is due. Each is raised once per video, with the controller's flags already cleared; the
// subscriber pays.

// 20 diamonds: the diamonds-received notice, then the diamonds.
struct Earn20Rewarded {};

// The run's diamonds a second time, at game over.
struct Earn2xRewarded {};

// The dead piece comes back.
struct ReviveRewarded {};

// The free gift.
struct GiftRewarded {};

}  // namespace plk
