/*
 * Helpers for opening a SQLite database that may be damaged: one judges the file on a connection
 * of its own, another renames it out of the way. The check closes its connection before returning,
 * so no handle from it is still open when a caller goes on to move the file.
 */
#include "platform/store/SqliteFile.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

namespace plk {

namespace fs = std::filesystem;

// Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool IsSqliteLockError(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

int QuerySqliteText(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  // Copied before the finalize, which ends the life of SQLite's text. No row, or a NULL column,
  // gives an empty string.
  out = rc == SQLITE_ROW && text ? text : "";
  sqlite3_finalize(stmt);
  return rc;
}

FileHealth CheckSqliteFile(const fs::path& file, int waitMs, std::string& why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string verdict;
  if (rc == SQLITE_OK) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, waitMs);
    rc = QuerySqliteText(db, "PRAGMA integrity_check;", verdict);
  }
  // Read before the close, as the message belongs to the connection.
  why = rc == SQLITE_ROW ? verdict : db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  if (rc == SQLITE_ROW) return verdict == "ok" ? FileHealth::Ok : FileHealth::Damaged;
  return IsSqliteLockError(rc) ? FileHealth::Unavailable : FileHealth::Damaged;
}

fs::path MoveSqliteFileAside(const fs::path& file, std::string& why) {
  const std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
  std::error_code ec;
  fs::path aside = base;
  // A second move within the same second finds the name taken and gets "-2".
  for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);

  fs::rename(file, aside, ec);
  if (ec) {
    why = ec.message();
    return {};
  }
  // A log left beside a fresh file would be replayed into it, so the log goes with its database;
  // the shared-memory index is rebuilt from the log and can simply go.
  const fs::path wal = file.string() + "-wal";
  if (fs::exists(wal, ec)) fs::rename(wal, aside.string() + "-wal", ec);
  fs::remove(file.string() + "-shm", ec);
  return aside;
}

}  // namespace plk
