#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneSystem.h"

namespace plk {

// One line of a leaderboard screen.
struct LeaderboardRow {
  int rank = 0;  // 1 for the best score; equal scores rank by who got there first
  int64_t score = 0;
  uint64_t date = 0;  // local clock ticks of the report
  bool own = false;   // the local player's best: the row the screen marks
};

// The online game-services platform: the player's sign-in, score reports and the leaderboard
// screen. Components reach it as the scene's system:
//   GetScene().GetSystem<GameServices>()->Authenticate([](bool ok) { ... });
// Set-up comes first, in this order: Initialise, SetDebugLogging, Activate; a platform not yet
// set up answers every call with a failure. Answers come in step 1 of a later frame, never from
// inside the call.
class GameServices : public SceneSystem {
 public:
  struct ClientConfig {
    bool requestEmail = false;  // ask the player to share their e-mail address at sign-in
  };
  // The platform's answer: true on success.
  using Answer = std::function<void(bool)>;

  ~GameServices() override = default;

  virtual void Initialise(const ClientConfig& config) = 0;
  // Debug logging writes a line on stderr for every call.
  virtual void SetDebugLogging(bool enabled) = 0;
  // Makes this platform the one that answers the social calls below.
  virtual void Activate() = 0;

  // Signs the local player in.
  virtual void Authenticate(Answer answer) = 0;
  virtual bool SignedIn() const = 0;
  // Reports a score to the leaderboard of that id; fails while the player is not signed in.
  virtual void ReportScore(int64_t score, std::string_view leaderboardId, Answer answer) = 0;
  // Asks for the leaderboard screen of that id; the game draws it while it is open.
  virtual void ShowLeaderboard(std::string_view leaderboardId) = 0;
  // The leaderboard whose screen is open; empty when none is.
  virtual const std::string& OpenLeaderboard() const = 0;
  virtual void CloseLeaderboard() = 0;
  // Replaces `out` with the best `count` rows of the leaderboard in rank order, followed by the
  // local player's own best row when it is not among them.
  virtual void LoadScores(std::string_view leaderboardId, int count,
                          std::vector<LeaderboardRow>& out) const = 0;
};

}  // namespace plk
