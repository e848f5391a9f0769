#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/GameServices.h"

namespace plk {

// Game services for tests: records every call and plays the platform's side. Sign-in answers at
// once with the set result, or is held until AnswerSignIn when answers are held (a platform that
// answers while the game goes on). Scores are kept as reported, whatever the sign-in.
class GameServicesRecorder final : public GameServices {
 public:
  struct Report {
    int64_t score = 0;
    std::string leaderboard;
  };

  void Initialise(const ClientConfig& config) override;
  void SetDebugLogging(bool enabled) override { debugLogging_ = enabled; }
  void Activate() override { ++activateCount_; }
  void Authenticate(Answer answer) override;
  bool SignedIn() const override { return signedIn_; }
  void ReportScore(int64_t score, std::string_view leaderboardId, Answer answer) override;
  void ShowLeaderboard(std::string_view leaderboardId) override;
  const std::string& OpenLeaderboard() const override { return open_; }
  void CloseLeaderboard() override { open_.clear(); }
  void LoadScores(std::string_view leaderboardId, int count,
                  std::vector<LeaderboardRow>& out) const override;

  // The platform's side.
  void SetSignInResult(bool succeeds) { signInResult_ = succeeds; }
  void SetHoldAnswers(bool hold) { holdAnswers_ = hold; }
  // Delivers the held sign-in answer; false when none is waiting.
  bool AnswerSignIn();

  const ClientConfig& Config() const { return config_; }
  bool DebugLogging() const { return debugLogging_; }
  int InitialiseCount() const { return initialiseCount_; }
  int ActivateCount() const { return activateCount_; }
  int SignInCount() const { return signInCount_; }
  const std::vector<Report>& Reports() const { return reports_; }
  int ShowCount() const { return showCount_; }

 private:
  ClientConfig config_;
  bool debugLogging_ = true;  // platforms log until told not to
  bool signInResult_ = true;
  bool holdAnswers_ = false;
  bool signedIn_ = false;
  Answer heldSignIn_;
  std::string open_;
  std::vector<Report> reports_;
  int initialiseCount_ = 0;
  int activateCount_ = 0;
  int signInCount_ = 0;
  int showCount_ = 0;
};

}  // namespace plk
