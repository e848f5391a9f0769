#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace plk {

class PrefsStore;

// The high-score service: signs the player in to the game services when the application starts,
// keeps the best hit count of one run, reports every run's hits to the leaderboard and opens its
// screen. A single instance that lives for the whole application.
class PlayServices final : public Component {
 public:
  // The live service; it survives scene reloads.
  static PlayServices* Instance(const Scene& scene) {
    return scene.Instances().Get<PlayServices>();
  }

  std::string_view
      leaderboard_hits;  // the hits leaderboard's identifier (a build setting, kept by the scene)

  // Once, at load: the first one claims Instance and is kept across loads; the copy each reload
  // brings destroys itself, so the platform is set up and signed in to once per application.
  void Created() override;
  // Before its first frame: sets the platform up, then signs in.
  void Started() override;

  // Stores 1 under "LeaderboardEnabled" when the platform answers yes, 0 when it answers no.
  void SignIn();
  // True when the stored best is lower than `score`.
  bool CompareLocalHighScore(int score) const;
  // Stores `score` as the best; a negative score is ignored.
  void PostLocalHighScore(int score);
  int GetLocalHighScore() const;
  // Reports `score`; the platform's answer is not waited for.
  void AddScoreToLeaderboard(int64_t score, std::string_view leaderboardID);
  // Opens the hits leaderboard's screen.
  void ShowLeaderboard();

 private:
  PrefsStore& Store() const;

  static constexpr std::string_view localHighScore = "LocalHighScore";
  static constexpr std::string_view leaderboardEnabled = "LeaderboardEnabled";
};

}  // namespace plk
