#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/GameServices.h"

struct sqlite3_stmt;

namespace plk {

class LocalClock;
class ServicesDb;

// Game services on the desktop: a local player profile and leaderboards kept in
// services.sqlite3, every reported score a row. Sign-in succeeds unless the machine is offline
// (--offline). The platform has nothing to wait for, so every answer is ready at the call; it is
// handed out at the next step 1, as a remote platform's would be. A player's e-mail address is
// never asked for: the local profile has none.
class LocalGameServices final : public GameServices {
 public:
  // The local player's profile, made at the first sign-in and kept.
  struct Player {
    std::string id;
    std::string name;
    uint64_t created = 0;  // local clock ticks
  };

  static constexpr const char* kLocalPlayerId = "local";

  // `db` and `clock` outlive the service; `playerName` names a profile made at sign-in.
  LocalGameServices(ServicesDb& db, const LocalClock& clock, std::string playerName, bool offline);
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  void Initialise(const ClientConfig& config) override;
  void SetDebugLogging(bool enabled) override { debugLogging_ = enabled; }
  void Activate() override;
  void Authenticate(Answer answer) override;
  bool SignedIn() const override { return signedIn_; }
  void ReportScore(int64_t score, std::string_view leaderboardId, Answer answer) override;
  void ShowLeaderboard(std::string_view leaderboardId) override;
  const std::string& OpenLeaderboard() const override { return openLeaderboard_; }
  void CloseLeaderboard() override { openLeaderboard_.clear(); }
  void LoadScores(std::string_view leaderboardId, int count,
                  std::vector<LeaderboardRow>& out) const override;

  // Step 1: the answers to the calls made since the last delivery, in order.
  void DeliverEvents() override;

  // The signed-in player; empty fields before the first sign-in.
  const Player& SignedInPlayer() const { return player_; }
  // Every leaderboard that holds a score, by id.
  std::vector<std::string> Leaderboards() const;

 private:
  // printf-style; writes nothing unless debug logging is on.
  void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));
  bool LoadPlayer();
  // Queues `answer` with `ok` for the next delivery.
  void Queue(Answer answer, bool ok);

  struct QueuedAnswer {
    Answer answer;
    bool ok = false;
  };

  ServicesDb& db_;
  const LocalClock& clock_;
  std::string playerName_;  // the name a new profile gets
  bool offline_;            // sign-in fails
  bool initialised_ = false;
  bool active_ = false;
  bool debugLogging_ = false;
  bool signedIn_ = false;
  Player player_;
  std::string openLeaderboard_;
  std::vector<QueuedAnswer> pending_;     // answers for the next delivery
  std::vector<QueuedAnswer> delivering_;  // the batch being handed out
  sqlite3_stmt* insertPlayer_;
  sqlite3_stmt* selectPlayer_;
  sqlite3_stmt* insertScore_;
  sqlite3_stmt* topScores_;
  sqlite3_stmt* ownBest_;
  sqlite3_stmt* rankOf_;
  sqlite3_stmt* leaderboards_;
};

}  // namespace plk
