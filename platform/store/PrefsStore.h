#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/SceneSystem.h"
#include "platform/store/SqliteFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace plk {

// The progress store: integer and string values under string keys, kept in
// <data-dir>/prefs.sqlite3 (one table, WAL journal, synchronous=NORMAL). Every write is its own
// transaction, so a process killed at any moment keeps every write that returned, unless a
// Transaction gathers several writes into one commit (a purchase: the debit with what it buys), so
// that a kill keeps all of them or none. Reads are served
// from an in-memory copy kept in step with the file, so a read of an existing key allocates
// nothing and never touches the disk.
//
// It is a SceneSystem so components reach it through their scene:
//   GetScene().GetSystem<PrefsStore>()->GetInt("Diamond")
//
// Opening never fails: a damaged file is moved aside and a fresh store started; a folder that
// cannot be written gives a store in memory only. Each case prints one line on stderr.
//
// A write never stalls a frame: when another process holds the file locked, a write waits at most
// kWriteWaitMs, and a refused change is kept (memory has it already) and written again with every
// later write, at each LateUpdate once kRetryInterval has passed, and at the latest when the store
// closes.
class PrefsStore final : public SceneSystem {
  struct Range {
    std::string key;
    int min;
    int max;
  };

 public:
  // What a key holds: integers are kept 64-bit as the file may hold values another tool wrote.
  using Value = std::variant<int64_t, std::string>;
  using Entries = std::map<std::string, Value, std::less<>>;

  enum class Backing : uint8_t {
    File,    // every write reaches prefs.sqlite3
    Memory,  // nothing outlives the process
  };

  static constexpr const char* kFileName = "prefs.sqlite3";
  static constexpr int kWriteWaitMs = 4;
  static constexpr std::chrono::milliseconds kRetryInterval{500};
  // How long closing waits for the lock, to save what is still unsaved.
  static constexpr int kCloseWaitMs = 2000;
  // Entries made with the store for keys written later, so that a key's first write (a score, a
  // bought burst, in play) reaches no heap: the game writes a few dozen keys, the sixteen shapes'
  // ownership keys among them, none of a name longer than kSpareKeyLength. Past them a new key
  // takes its entry from the heap as usual.
  static constexpr size_t kSpareEntries = 64;
  static constexpr size_t kSpareKeyLength = 32;

  // Opens (creating the folder and the file when missing) <dataDir>/prefs.sqlite3.
  explicit PrefsStore(const std::filesystem::path& dataDir);
  // A store in memory only, from the start and silently (listing controls, tests).
  PrefsStore();
  ~PrefsStore() override;
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  Backing GetBacking() const { return db_ ? Backing::File : Backing::Memory; }
  // The file behind the store; empty for a memory store.
  const std::filesystem::path& FilePath() const { return path_; }

  // A key read every frame: its entry is found once and kept until the store's set of keys or
  // ranges changes, so a read skips the search by name. Usable with any store.
  class Key {
   public:
    // The name is a literal the key only looks at: a component holding keys takes no heap.
    template <size_t N>
    explicit Key(const char (&name)[N]) : name_(name, N - 1) {}
    // Writes and the other reads take the key by its name.
    operator std::string_view() const { return name_; }

   private:
    friend class PrefsStore;
    std::string_view name_;
    mutable uint64_t layout_ = 0;           // the store layout the two below were found in
    mutable const Value* value_ = nullptr;  // null while the key is missing
    mutable const Range* range_ = nullptr;  // null when reads are not kept in a range
  };

  // --- The six operations ----------------------------------------------------------------------
  // A missing key, or one holding text, reads 0; a stored integer outside the int range, or outside
  // the key's range (KeepInRange), reads as the nearest value inside it.
  int GetInt(std::string_view key) const;
  int GetInt(const Key& key) const;
  // A missing key, or one holding an integer, reads "". The reference lives until that key is
  // next written or deleted.
  const std::string& GetString(std::string_view key) const;
  // Writes return false when the file refused the change (locked, disk full, folder gone); the
  // value is still kept in memory so the running game stays consistent, the change is tried again
  // later, and the first failure is reported on stderr. A memory store's writes return true.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Writes made while one is open (by anyone: the operations it calls need not know) reach the
  // file in one commit when the outermost one closes, so a process killed at any instant leaves
  // all of them or none. Memory takes each write at once, so the operation reads back what it
  // wrote; nothing outside it runs before the commit, on this one thread. A commit the file
  // refuses is kept whole with the unsaved changes and written again as one. Nested ones join the
  // outermost. Opening and committing one allocates nothing while it writes at most kBatchKeys
  // keys.
  class Transaction {
   public:
    explicit Transaction(PrefsStore& store) : store_(store) { ++store_.openTransactions_; }
    ~Transaction() {
      if (--store_.openTransactions_ == 0) store_.CommitBatch();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

   private:
    PrefsStore& store_;
  };
  static constexpr size_t kBatchKeys = 8;
  // Opens one on this store: keep it for as long as the writes that belong together last.
  [[nodiscard]] Transaction Begin() { return Transaction(*this); }

  // Every key with its value, in key order, as stored (the state dump reads it).
  const Entries& AllEntries() const { return entries_; }

  // Integer reads of `key` stay within [min, max] whatever the file holds (a value another tool
  // or an old version wrote). Writes are stored as given.
  void KeepInRange(std::string_view key, int min, int max);
  // Whether some change has not reached the file yet.
  bool HasUnsaved() const { return clearUnsaved_ || !unsaved_.empty(); }

  // Tries the unsaved changes again, at most once per kRetryInterval.
  void LateUpdate() override;

 private:
  FileHealth OpenFile(std::string& why);
  bool Prepare(sqlite3_stmt*& stmt, const char* sql);
  bool LoadEntries();
  void CloseFile();
  bool Run(sqlite3_stmt* stmt);
  // Writes `key` as memory holds it (a missing key is deleted from the file).
  bool WriteKey(std::string_view key);
  // After memory took the change to `key`: writes it, or keeps it among the unsaved ones.
  bool Save(std::string_view key);
  // Writes every unsaved change in one transaction.
  bool SaveUnsaved();
  // The keys written in the transaction that just closed, as one commit.
  void CommitBatch();
  // Reports the first refused write on stderr; false, the result of every refused write.
  bool Refused();

  // A new layout stamp, unique across every store: a Key found in one store never passes for
  // current in another.
  static uint64_t NextLayout();
  int ReadInt(const Value& value, const Range* range) const;
  void AddEntry(std::string_view key, Value value);
  static std::vector<Entries::node_type> MakeSpares();
  static std::vector<std::string> MakeBatch();
  // Gives a removed entry back to the spares while they have room.
  void KeepSpare(Entries::node_type entry);

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  Entries entries_;
  std::vector<Entries::node_type> spares_ = MakeSpares();  // entries for keys not written yet
  std::vector<Range> ranges_;
  uint64_t layout_ = NextLayout();              // renewed whenever a key or a range comes or goes
  std::set<std::string, std::less<>> unsaved_;  // keys whose file value lags memory's
  bool clearUnsaved_ = false;                   // a DeleteAll the file has not had yet
  int openTransactions_ = 0;
  // The keys of the open transaction: the first batchSize_ entries, each with room for a name of
  // kSpareKeyLength made with the store.
  std::vector<std::string> batch_ = MakeBatch();
  size_t batchSize_ = 0;
  std::chrono::steady_clock::time_point nextRetry_{};
  bool writeFailureReported_ = false;
};

}  // namespace plk
