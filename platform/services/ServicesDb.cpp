#include "platform/services/ServicesDb.h"

#include <sqlite3.h>

#include <cassert>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "platform/services/LocalClock.h"
#include "platform/store/SqliteFile.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebStorage.h"
#endif

namespace plk {
namespace {

// Notifications keep their channel by name, so one sent before its channel was registered is
// still accepted. AUTOINCREMENT: an id is never handed out twice, so a cancelled one stays unknown.
// One transaction: a fresh file is written once, and a kill mid-way leaves it empty, never half
// made.
constexpr const char* kSchema = R"(
BEGIN;
CREATE TABLE IF NOT EXISTS channels (
  id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, importance INTEGER NOT NULL,
  description TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS notifications (
  id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, title TEXT NOT NULL,
  text TEXT NOT NULL, small_icon TEXT NOT NULL, large_icon TEXT NOT NULL,
  fire_time INTEGER NOT NULL, delivered INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS player (
  id TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, created INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS scores (
  leaderboard TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, date INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (leaderboard, score DESC, date);
COMMIT;
)";

// Another copy of the game writing at the same moment holds the lock only for one statement.
constexpr int kBusyTimeoutMs = 250;

}  // namespace

ServicesDb::ServicesDb(const std::filesystem::path& dataDir) {
  if (dataDir.empty()) {
    OpenMemory();
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  path_ = dataDir / kFileName;
  std::string why = ec.message();
  FileHealth health = ec ? FileHealth::Unavailable : Open(why);
  if (health == FileHealth::Ok) return;
  Close();
  // A damaged file would lose every score at every exit, launch after launch: it goes aside and
  // a fresh one starts, as the progress store does.
  if (health == FileHealth::Damaged) {
    const std::string damage = why;
    const std::filesystem::path aside = MoveSqliteFileAside(path_, why);
    health = aside.empty() ? FileHealth::Unavailable : Open(why);
    if (health == FileHealth::Ok) {
      std::fprintf(stderr,
                   "plinkora: services store '%s' was damaged (%s); moved it to '%s' and started "
                   "a fresh one\n",
                   path_.c_str(), damage.c_str(), aside.c_str());
      return;
    }
    Close();
    why = aside.empty() ? "damaged (" + damage + ") and could not be moved aside (" + why + ")"
                        : "damaged (" + damage + "), moved to '" + aside.string() +
                              "', and a fresh one could not be started (" + why + ")";
  }
  std::fprintf(stderr,
               "plinkora: services store '%s' cannot be used (%s); the leaderboard and scheduled "
               "notifications are kept in memory only\n",
               path_.c_str(), why.c_str());
  path_.clear();
  OpenMemory();
}

FileHealth ServicesDb::Open(std::string& why) {
  std::error_code ec;
  if (std::filesystem::exists(path_, ec)) {
    const FileHealth check = CheckSqliteFile(path_, kBusyTimeoutMs, why);
    if (check != FileHealth::Ok) return check;
  }
  return OpenFile(why) ? FileHealth::Ok : FileHealth::Unavailable;
}

ServicesDb::~ServicesDb() { Close(); }

bool ServicesDb::OpenFile(std::string& why) {
  const auto fail = [&] {
    // SQLite leaves a null handle when it cannot allocate one; after other failures the handle
    // carries the message.
    why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return false;
  };
  if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK)
    return fail();
  // SQLite may open a write-protected file read-only and still report success, so this has to be
  // asked.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return false;
  }
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // The first statement to read the file is the one that finds it is not a database.
  sqlite3_stmt* journal = nullptr;
  if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL;", -1, &journal, nullptr) != SQLITE_OK)
    return fail();
  if (sqlite3_step(journal) != SQLITE_ROW) {
    sqlite3_finalize(journal);
    return fail();
  }
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal, 0));
  // A refused WAL is not an error: the row names the mode in force. It is compared here because
  // finalising the statement frees its text.
  const bool wal = mode && std::string_view(mode) == "wal";
  sqlite3_finalize(journal);
  if (!wal) {
    why = "the WAL journal cannot be enabled";
    return false;
  }
#ifdef __EMSCRIPTEN__
  // The browser keeps the file only once it has been copied to IndexedDB.
  WebStorage::SyncAfterCommits(db_);
#endif
  if (sqlite3_exec(db_, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK)
    return fail();
  return true;
}

void ServicesDb::OpenMemory() {
  const int rc = sqlite3_open(":memory:", &db_);
  const int schema = rc == SQLITE_OK ? sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) : rc;
  assert(schema == SQLITE_OK && "a database in memory takes the schema");
  (void)schema;
}

void ServicesDb::Close() {
  // sqlite3_close refuses to close a connection that still has statements, so they are finalised
  // first.
  for (sqlite3_stmt* stmt : kept_) sqlite3_finalize(stmt);
  kept_.clear();
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

sqlite3_stmt* ServicesDb::Prepare(const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  assert(rc == SQLITE_OK && "the services' statements compile");
  (void)rc;
  kept_.push_back(stmt);
  return stmt;
}

bool ServicesDb::Write(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  // sqlite3_reset repeats a failed step's error on the connection, so the message read below is
  // still the write's.
  Done(stmt);
  if (rc == SQLITE_DONE) return true;
  if (!writeFailureReported_) {
    writeFailureReported_ = true;
    std::fprintf(stderr,
                 "plinkora: services store '%s' refused a write (%s); later changes may "
                 "be lost\n",
                 path_.c_str(), sqlite3_errmsg(db_));
  }
  return false;
}

void ServicesDb::Done(sqlite3_stmt* stmt) {
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
}

void ServicesDb::BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text. The explicit size
  // means the view needs no terminating null.
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

void ServicesDb::BindTicks(sqlite3_stmt* stmt, int index, uint64_t ticks) {
  sqlite3_bind_int64(
      stmt, index,
      static_cast<int64_t>(ticks < LocalClock::kMaxTicks ? ticks : LocalClock::kMaxTicks));
}

std::string ServicesDb::Text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  // The length comes from SQLite rather than from a terminator, so text with null characters
  // inside is kept whole.
  return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : "";
}

}  // namespace plk
