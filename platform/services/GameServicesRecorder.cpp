/*
 * Records sign-ins and score reports in memory and answers them itself. Authenticate stores the
 * answer and, unless answers are held, AnswerSignIn calls it at once with the set result; the
 * signed-in state this leaves decides how ReportScore answers. LoadScores builds a leaderboard
 * from the recorded reports.
 */
#include "platform/services/GameServicesRecorder.h"

#include <algorithm>
#include <utility>

namespace plk {

void GameServicesRecorder::Initialise(const ClientConfig& config) {
  config_ = config;
  ++initialiseCount_;
}

void GameServicesRecorder::Authenticate(Answer answer) {
  ++signInCount_;
  // A sign-in still held is replaced, and its answer is not called.
  heldSignIn_ = std::move(answer);
  if (!holdAnswers_) AnswerSignIn();
}

bool GameServicesRecorder::AnswerSignIn() {
  if (!heldSignIn_) return false;
  signedIn_ = signInResult_;
  Answer answer = std::move(heldSignIn_);
  // Emptied before the call, so an answer that calls Authenticate again can have its new answer
  // held.
  heldSignIn_ = nullptr;
  answer(signInResult_);
  return true;
}

void GameServicesRecorder::ReportScore(int64_t score, std::string_view leaderboardId,
                                       Answer answer) {
  reports_.push_back({score, std::string(leaderboardId)});
  if (answer) answer(signedIn_);
}

void GameServicesRecorder::ShowLeaderboard(std::string_view leaderboardId) {
  ++showCount_;
  open_.assign(leaderboardId);
}

void GameServicesRecorder::LoadScores(std::string_view leaderboardId, int count,
                                      std::vector<LeaderboardRow>& out) const {
  out.clear();
  for (const Report& r : reports_)
    if (r.leaderboard == leaderboardId) out.push_back({.score = r.score});
  // Stable: of equal scores the earlier report ranks first.
  std::stable_sort(out.begin(), out.end(), [](const LeaderboardRow& a, const LeaderboardRow& b) {
    return a.score > b.score;
  });
  // Scores 5, 9 and 9 with a count of 2 leave the two 9s, ranked 1 and 2 in the order reported. A
  // negative count leaves no rows.
  if (static_cast<int>(out.size()) > count) out.resize(static_cast<size_t>(std::max(count, 0)));
  for (size_t i = 0; i < out.size(); ++i) out[i].rank = static_cast<int>(i) + 1;
  // Every score here is the one player's; the best is theirs to mark.
  if (!out.empty()) out.front().own = true;
}

}  // namespace plk
