#pragma once

namespace plk {

// What the ad controller announces to the folders above it (scene events, raised at once): a
// rewarded video of one kind was watched to the end and its reward is due. Each is raised once
// per video, with the controller's flags already cleared; the subscriber pays.

// 20 diamonds: the diamonds-received notice, then the diamonds.
struct Earn20Rewarded {};

// The run's diamonds a second time, at game over.
struct Earn2xRewarded {};

// The dead piece comes back.
struct ReviveRewarded {};

// The free gift.
struct GiftRewarded {};

}  // namespace plk
