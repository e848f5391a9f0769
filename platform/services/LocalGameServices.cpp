/*
 * Keeps the local player and the scores in SQLite, using statements prepared at construction and
 * reused by each call. A score is stored only after Initialise, Activate and a successful
 * Authenticate, with Initialise ahead of the other two. The result of a sign-in or report is
 * decided during the call, then queued with its callback until DeliverEvents runs it. Reading
 * leaderboards goes straight to the database and needs none of those steps.
 */
#include "platform/services/LocalGameServices.h"

#include <sqlite3.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "platform/services/LocalClock.h"
#include "platform/services/ServicesDb.h"

namespace plk {
namespace {

using Db = ServicesDb;

// Rank order: higher scores first, and of equal scores the earlier report (then the earlier row).
constexpr const char* kRankOrder = " ORDER BY score DESC, date, rowid";

}  // namespace

// The rank query counts the rows that come before a given one, so its conditions must mirror
// kRankOrder: score, then date, then rowid. Changing one without the other would give the player's
// appended row a rank that disagrees with the list.
LocalGameServices::LocalGameServices(ServicesDb& db, const LocalClock& clock,
                                     std::string playerName, bool offline)
    : db_(db),
      clock_(clock),
      playerName_(std::move(playerName)),
      offline_(offline),
      insertPlayer_(
          db.Prepare("INSERT OR IGNORE INTO player (id, name, created) VALUES (?1, ?2, ?3);")),
      selectPlayer_(db.Prepare("SELECT name, created FROM player WHERE id = ?1;")),
      insertScore_(db.Prepare(
          "INSERT INTO scores (leaderboard, player, score, date) VALUES (?1, ?2, ?3, ?4);")),
      topScores_(db.Prepare((std::string("SELECT rowid, player, score, date FROM scores WHERE "
                                         "leaderboard = ?1") +
                             kRankOrder + " LIMIT ?2;")
                                .c_str())),
      ownBest_(db.Prepare((std::string("SELECT rowid, score, date FROM scores WHERE leaderboard = "
                                       "?1 AND player = ?2") +
                           kRankOrder + " LIMIT 1;")
                              .c_str())),
      rankOf_(db.Prepare(
          "SELECT COUNT(*) FROM scores WHERE leaderboard = ?1 AND (score > ?2 OR (score = ?2 AND "
          "(date < ?3 OR (date = ?3 AND rowid < ?4))));")),
      leaderboards_(db.Prepare("SELECT DISTINCT leaderboard FROM scores ORDER BY leaderboard;")) {
  pending_.reserve(4);
  delivering_.reserve(4);
}

// An empty callback is dropped here, since calling an empty std::function throws.
void LocalGameServices::Queue(Answer answer, bool ok) {
  if (answer) pending_.push_back({std::move(answer), ok});
}

// Answers queued by an answer wait for the next delivery.
void LocalGameServices::DeliverEvents() {
  // A callback may sign in or report again, which appends to pending_. After the swap that is a
  // different vector from the one being walked, so the loop's iterators stay valid.
  std::swap(pending_, delivering_);
  for (QueuedAnswer& r : delivering_) r.answer(r.ok);
  delivering_.clear();
}

void LocalGameServices::Log(const char* format, ...) const {
  // Formatted straight to the stream, and only when logging: a score report builds no text.
  if (!debugLogging_) return;
  std::fputs("plinkora: game services: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
}

void LocalGameServices::Initialise(const ClientConfig&) {
  initialised_ = true;
  Log("initialised");
}

void LocalGameServices::Activate() {
  // Activating too early has no lasting effect: a later Initialise does not activate by itself, so
  // Activate must be called again.
  active_ = initialised_;
  Log(active_ ? "active" : "not activated: initialise first");
}

void LocalGameServices::Authenticate(Answer answer) {
  if (offline_ || !initialised_) {
    signedIn_ = false;
    Log(offline_ ? "sign-in failed: offline" : "sign-in failed: not initialised");
    Queue(std::move(answer), false);
    return;
  }
  Db::BindText(insertPlayer_, 1, kLocalPlayerId);
  Db::BindText(insertPlayer_, 2, playerName_);
  Db::BindTicks(insertPlayer_, 3, clock_.Now());
  // The write's result is not checked, because the read that follows settles which profile is
  // used. A stored profile wins over playerName_: if "Ann" is stored and this run was given "Bob",
  // the player stays "Ann".
  db_.Write(insertPlayer_);
  // A profile the file refused to keep is still this run's player.
  if (!LoadPlayer()) player_ = {.id = kLocalPlayerId, .name = playerName_, .created = clock_.Now()};
  signedIn_ = true;
  Log("signed in as %s", player_.name.c_str());
  Queue(std::move(answer), true);
}

// Returns false and leaves player_ untouched when there is no stored profile. Columns are readable
// only while the statement stands on its row, so they are copied before Done.
bool LocalGameServices::LoadPlayer() {
  Db::BindText(selectPlayer_, 1, kLocalPlayerId);
  const bool found = sqlite3_step(selectPlayer_) == SQLITE_ROW;
  if (found)
    player_ = {.id = kLocalPlayerId,
               .name = Db::Text(selectPlayer_, 0),
               .created = static_cast<uint64_t>(sqlite3_column_int64(selectPlayer_, 1))};
  Db::Done(selectPlayer_);
  return found;
}

void LocalGameServices::ReportScore(int64_t score, std::string_view leaderboardId, Answer answer) {
  bool ok = false;
  // A report that fails any of these conditions writes nothing, but is still logged and answered
  // with false.
  if (active_ && signedIn_ && !leaderboardId.empty()) {
    Db::BindText(insertScore_, 1, leaderboardId);
    Db::BindText(insertScore_, 2, player_.id);
    sqlite3_bind_int64(insertScore_, 3, score);
    Db::BindTicks(insertScore_, 4, clock_.Now());
    ok = db_.Write(insertScore_);
  }
  Log("score %lld to '%.*s' %s", static_cast<long long>(score),
      static_cast<int>(leaderboardId.size()), leaderboardId.data(), ok ? "kept" : "refused");
  Queue(std::move(answer), ok);
}

void LocalGameServices::ShowLeaderboard(std::string_view leaderboardId) {
  // An ignored request leaves a leaderboard that is already open as it was.
  if (!active_ || leaderboardId.empty()) return;
  openLeaderboard_.assign(leaderboardId);
  Log("showing '%s'", openLeaderboard_.c_str());
}

// The player's best row is looked up first, so that it can be recognised by rowid among the top
// rows. If it is not there, it is appended with its true rank: with a count of 3 and a best in 7th
// place, the result is ranks 1, 2, 3 and 7.
void LocalGameServices::LoadScores(std::string_view leaderboardId, int count,
                                   std::vector<LeaderboardRow>& out) const {
  out.clear();
  int64_t ownRowid = 0;
  LeaderboardRow own;
  Db::BindText(ownBest_, 1, leaderboardId);
  Db::BindText(ownBest_, 2, kLocalPlayerId);
  if (sqlite3_step(ownBest_) == SQLITE_ROW) {
    ownRowid = sqlite3_column_int64(ownBest_, 0);
    own.score = sqlite3_column_int64(ownBest_, 1);
    own.date = static_cast<uint64_t>(sqlite3_column_int64(ownBest_, 2));
    own.own = true;
  }
  Db::Done(ownBest_);

  bool ownListed = false;
  Db::BindText(topScores_, 1, leaderboardId);
  // SQLite takes a negative LIMIT as no limit at all, so a negative count becomes 0.
  sqlite3_bind_int(topScores_, 2, count < 0 ? 0 : count);
  while (sqlite3_step(topScores_) == SQLITE_ROW) {
    // Only the best row is marked; the player's lesser scores in the list are not.
    const bool isOwn = ownRowid != 0 && sqlite3_column_int64(topScores_, 0) == ownRowid;
    ownListed = ownListed || isOwn;
    out.push_back({.rank = static_cast<int>(out.size()) + 1,
                   .score = sqlite3_column_int64(topScores_, 2),
                   .date = static_cast<uint64_t>(sqlite3_column_int64(topScores_, 3)),
                   .own = isOwn});
  }
  Db::Done(topScores_);
  if (ownRowid == 0 || ownListed) return;

  Db::BindText(rankOf_, 1, leaderboardId);
  sqlite3_bind_int64(rankOf_, 2, own.score);
  sqlite3_bind_int64(rankOf_, 3, static_cast<int64_t>(own.date));
  sqlite3_bind_int64(rankOf_, 4, ownRowid);
  // The rank is one more than the number of rows ahead. With scores 90, 80, 80 and 50, where the
  // player's is the later 80, two rows are ahead and the rank is 3.
  if (sqlite3_step(rankOf_) == SQLITE_ROW) own.rank = sqlite3_column_int(rankOf_, 0) + 1;
  Db::Done(rankOf_);
  out.push_back(own);
}

std::vector<std::string> LocalGameServices::Leaderboards() const {
  std::vector<std::string> ids;
  while (sqlite3_step(leaderboards_) == SQLITE_ROW) ids.push_back(Db::Text(leaderboards_, 0));
  Db::Done(leaderboards_);
  return ids;
}

}  // namespace plk
