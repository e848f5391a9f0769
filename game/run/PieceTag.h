#pragma once

namespace plk {

// The tag of the piece's root node, set by the piece itself. Components below the player's folder
// recognise the piece by it (a spike that kills, a trampoline that throws, a part that breaks), so
// they need not include it.
inline constexpr const char* kPieceTag = "Player";

}  // namespace plk
