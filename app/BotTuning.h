#pragma once

// What the bot's planning and its following of hops share: the room it leaves, how far it
// foresees at a time, and what the end of a hop is worth.
namespace plk::bot {

// Room the bot leaves between the piece and a row's part: its hops are foreseen to within this.
inline constexpr float kClearance = 0.15f;
// How close to the view's left edge the piece may wait, and how far below the top edge it must
// stay (a hop thrown again in mid-air rises a little higher than the bot foresees).
inline constexpr float kEdge = 0.1f;
inline constexpr float kTopRoom = 0.5f;
// Walls' tops are foreseen, and what a hop overlaps across worked out, this many grid steps at a
// time: a hop in the air looks only as far as it goes, and most are settled long before the
// grid's end.
inline constexpr int kForeseeBlock = 32;
// What the end of a hop is worth. A landing scores and is better the farther it is from the top's
// edges (up to the half width of a wall, where the next hop has the most room); a wall passed over
// is a hit lost. A side strike scores too but leaves the piece hanging; a landing with the piece's
// centre off the top, a hop that never comes down and a death are worse, in that order.
inline constexpr float kDeath = -100.0f;
inline constexpr float kFlyingOn = -60.0f;
inline constexpr float kOffTheEdge = -30.0f;
inline constexpr float kSideStrike = -20.0f;
inline constexpr float kLanding = 10.0f;
inline constexpr float kPerMargin = 8.0f;
inline constexpr float kMarginCounted = 0.5f;
inline constexpr float kWallPassed = 5.0f;
// The most a hop can be worth: a landing well inside the next wall's top.
inline constexpr float kBestHop = kLanding + kPerMargin * kMarginCounted;

}  // namespace plk::bot
