#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct sqlite3;

namespace plk {

// What the game's two SQLite files share when they are opened: the check of a file found on
// disk, and moving a damaged one aside so that a fresh one can take its place.

enum class FileHealth : uint8_t {
  Ok,
  Damaged,      // not a database, or one that fails its integrity check
  Unavailable,  // held by another connection, or not readable now
};

// SQLite's integrity check of `file`, on a read-only connection that neither checkpoints nor
// deletes the log when it closes, so a damaged file stays exactly as it was found. Waits at most
// `waitMs` for another connection; `why` says what was found.
FileHealth CheckSqliteFile(const std::filesystem::path& file, int waitMs, std::string& why);

// Renames `file` (and its log) to <file>.corrupt-<unix time>, numbered when that name is taken,
// and removes its shared-memory index; the new name, or empty (with `why`) when it stays.
std::filesystem::path MoveSqliteFileAside(const std::filesystem::path& file, std::string& why);

// Runs a statement that yields one text row into `out`; the result of its first step.
int QuerySqliteText(sqlite3* db, const char* sql, std::string& out);

// A result code that means another connection holds the file.
bool IsSqliteLockError(int rc);

}  // namespace plk
