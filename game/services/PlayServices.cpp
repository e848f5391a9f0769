/*
 * Connects the game to two scene systems: the store that keeps the local best and the sign-in
 * result, and the platform's game services. The store must be present, while the game services may
 * be missing; sign-in and leaderboard calls then do nothing and the local score still works.
 * Started sets the services up before SignIn asks for authentication, whose answer reaches the
 * store through a callback.
 */
#include "game/services/PlayServices.h"

#include <cassert>

#include "game/services/KeptInstance.h"
#include "game/services/ServiceEvents.h"
#include "platform/services/GameServices.h"
#include "platform/store/PrefsStore.h"

namespace plk {

PrefsStore& PlayServices::Store() const {
  PrefsStore* store = GetScene().GetSystem<PrefsStore>();
  assert(store && "the game scene always carries the progress store");
  return *store;
}

void PlayServices::Created() { ClaimKeptInstance(*this); }

void PlayServices::Started() {
  GameServices* services = GetScene().GetSystem<GameServices>();
  if (!services) return;
  services->Initialise({.requestEmail = true});
  services->SetDebugLogging(false);
  services->Activate();
  SignIn();
}

void PlayServices::SignIn() {
  GameServices* services = GetScene().GetSystem<GameServices>();
  if (!services) return;
  Handle<PlayServices> self = this;
  // The callback holds a Handle and tests it, so an answer that comes after this component is
  // destroyed is dropped.
  services->Authenticate([self](bool success) {
    if (self) self->Store().SetInt(self->leaderboardEnabled, success ? 1 : 0);
  });
}

bool PlayServices::CompareLocalHighScore(int score) const {
  return Store().GetInt(localHighScore) < score;
}

// Overwrites without comparing, so a lower score would replace a better one: callers ask
// CompareLocalHighScore first. With 40 stored, that is false for 40 and true for 41.
void PlayServices::PostLocalHighScore(int score) {
  if (score < 0) return;
  Store().SetInt(localHighScore, score);
}

int PlayServices::GetLocalHighScore() const { return Store().GetInt(localHighScore); }

void PlayServices::AddScoreToLeaderboard(int64_t score, std::string_view leaderboardID) {
  if (GameServices* services = GetScene().GetSystem<GameServices>())
    services->ReportScore(score, leaderboardID, [](bool) {});
}

void PlayServices::ShowLeaderboard() {
  GameServices* services = GetScene().GetSystem<GameServices>();
  if (!services) return;
  services->ShowLeaderboard(leaderboard_hits);
  // The platform has no screen of its own here: the game draws it for the board now open.
  if (!services->OpenLeaderboard().empty())
    GetScene().Events().Raise(LeaderboardShown{.leaderboardId = services->OpenLeaderboard()});
}

}  // namespace plk
