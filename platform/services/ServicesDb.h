#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneSystem.h"
#include "platform/store/SqliteFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plk {

// The platform's own data, in <data-dir>/services.sqlite3 beside (never inside) the progress
// store, so clearing the player's progress keeps the leaderboard and the scheduled notifications.
// WAL journal, synchronous=NORMAL, and every write its own transaction, as the progress store.
// Statements are prepared once and bound with parameters only.
//
// Opening never fails: a damaged file (not a database, or one failing its integrity check) is
// moved aside and a fresh one started; a folder that cannot be written or a file held by another
// program gives a database in memory, and the services work on for this run. Each case prints one
// line on stderr.
//
// It is a SceneSystem so the scene owns it alongside the services that use it.
class ServicesDb final : public SceneSystem {
 public:
  static constexpr const char* kFileName = "services.sqlite3";

  // Opens (creating the folder and the file when missing) <dataDir>/services.sqlite3; an empty
  // `dataDir` opens a database in memory, silently (tests, the headless fixtures).
  explicit ServicesDb(const std::filesystem::path& dataDir);
  ~ServicesDb() override;
  ServicesDb(const ServicesDb&) = delete;
  ServicesDb& operator=(const ServicesDb&) = delete;

  bool InMemory() const { return path_.empty(); }
  // The file behind the database; empty in memory.
  const std::filesystem::path& FilePath() const { return path_; }

  // A statement kept until the database closes. The SQL is the program's own, so a statement
  // that does not compile is a programmer error.
  sqlite3_stmt* Prepare(const char* sql);
  // Steps a write to its end and resets it with its bindings cleared; false when the file refused
  // it (disk full, folder gone), the first such failure reported on stderr.
  bool Write(sqlite3_stmt* stmt);
  // Resets a query after its rows were read, clearing its bindings.
  static void Done(sqlite3_stmt* stmt);
  // Binds text that stays alive until the statement is stepped.
  static void BindText(sqlite3_stmt* stmt, int index, std::string_view text);
  // Binds local clock ticks: unsigned, but every tick count up to LocalClock::kMaxTicks fits in
  // SQLite's signed 64-bit integers.
  static void BindTicks(sqlite3_stmt* stmt, int index, uint64_t ticks);
  // A text column of the current row; "" for NULL.
  static std::string Text(sqlite3_stmt* stmt, int column);
  sqlite3* Handle() const { return db_; }

 private:
  // Checks a file found on disk, then opens it.
  FileHealth Open(std::string& why);
  // Opens the file with its journal settings and schema; false with `why` set.
  bool OpenFile(std::string& why);
  void OpenMemory();
  void Close();

  std::filesystem::path path_;         // empty for a database in memory
  sqlite3* db_ = nullptr;              // never null once constructed
  std::vector<sqlite3_stmt*> kept_;    // finalised at close
  bool writeFailureReported_ = false;  // one stderr line per run is enough
};

}  // namespace plk
