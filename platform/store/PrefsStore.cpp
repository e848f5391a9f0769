/*
 * Holds the game's key/value progress in a map in memory, which answers every read, and writes
 * changes through to an SQLite file. A setter changes entries_ first and then calls Save, which
 * writes the key at once, adds it to the open transaction's batch, or queues it in unsaved_ behind
 * refused changes. Refused changes are tried again by later saves, LateUpdate and the destructor.
 * Without a usable file db_ is null and the map alone serves the run.
 */
#include "platform/store/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "platform/store/SaturatingMath.h"
#include "platform/store/SqliteFile.h"
#include "platform/store/SqliteMemory.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebStorage.h"
#endif

namespace plk {
namespace {

namespace fs = std::filesystem;

// Before main: SQLite takes its allocator only before its first use.
const bool gSqlitePooled = SqliteMemory::Install();

// The value column has no declared type, so SQLite stores integers and text unconverted;
// LoadEntries relies on that to tell them apart.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT "
    "ROWID;";

// Opening happens before the first frame and may wait for another copy's statement to end.
constexpr int kOpenWaitMs = 250;

// GetString returns a reference, so a missing key or an integer needs a string that outlives the
// call.
const std::string kEmpty;

// One line, whatever SQLite's own messages hold.
void Notice(std::string line) {
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::fprintf(stderr, "plinkora: %s\n", line.c_str());
}

// A folder we can create files in: SQLite needs it for the WAL and shared-memory files too.
bool FolderWritable(const fs::path& dir, std::string& why) {
  // The process id keeps two running copies from probing with the same name.
  const fs::path probe = dir / (".prefs-probe-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  std::string why;
  if (ec) why = ec.message();
  // create_directories succeeds on a folder that already exists even if it is read-only, so only
  // the probe finds that out.
  if (!ec && !FolderWritable(dataDir, why)) ec = std::make_error_code(std::errc::permission_denied);
  if (ec) {
    Notice("data folder '" + dataDir.string() + "' cannot be written (" + why +
           "); progress is kept in memory only and will be lost at exit");
    return;
  }

  path_ = dataDir / kFileName;
  const FileHealth first = OpenFile(why);
  if (first == FileHealth::Ok) return;
  // A failed OpenFile can leave a connection and statements behind; they must go before the file
  // is moved or the path reused.
  CloseFile();
  if (first == FileHealth::Unavailable) {
    Notice("progress store '" + path_.string() + "' cannot be used (" + why +
           "); progress is kept in memory only and will be lost at exit");
    path_.clear();
    return;
  }

  // Both the move and the second OpenFile may overwrite why, so the first reason is copied for the
  // notices.
  const std::string damage = why;
  const fs::path aside = MoveSqliteFileAside(path_, why);
  if (aside.empty()) {
    Notice("progress store '" + path_.string() + "' is damaged (" + damage +
           ") and could not be moved aside (" + why + "); progress is kept in memory only");
    path_.clear();
    return;
  }
  if (OpenFile(why) != FileHealth::Ok) {
    CloseFile();
    Notice("progress store '" + path_.string() + "' was damaged (" + damage + "), moved to '" +
           aside.string() + "', and a fresh one could not be started (" + why +
           "); progress is kept in memory only");
    path_.clear();
    return;
  }
  Notice("progress store '" + path_.string() + "' was damaged (" + damage + "); moved it to '" +
         aside.string() + "' and started a fresh one");
}

PrefsStore::~PrefsStore() {
  if (db_ && HasUnsaved()) {
    // LateUpdate will not run again, so this is the last attempt for refused changes, with a lock
    // wait of its own.
    sqlite3_busy_timeout(db_, kCloseWaitMs);
    if (!SaveUnsaved())
      Notice("progress store '" + path_.string() + "' could not be written at exit (" +
             sqlite3_errmsg(db_) + "); the latest changes are lost");
  }
  CloseFile();
}

// Checks an existing file, opens it, prepares the statements and fills entries_. On any result but
// Ok the caller must call CloseFile, since the steps already done are not undone here.
FileHealth PrefsStore::OpenFile(std::string& why) {
  std::error_code ec;
  const bool existed = fs::exists(path_, ec);
  if (existed) {
    const FileHealth check = CheckSqliteFile(path_, kOpenWaitMs, why);
    if (check != FileHealth::Ok) return check;
  }
  const auto fail = [&](int rc) {
    // The connection's message is used only when it belongs to rc; otherwise, or with no
    // connection, SQLite's general text for the code stands in.
    why = db_ && sqlite3_errcode(db_) == rc ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    // Only a file that was there before and failed for a reason other than a lock counts as
    // damaged, which makes the constructor move it aside. A file just being created is never
    // called damaged, so the constructor's second try cannot ask for another move.
    if (IsSqliteLockError(rc) || !existed) return FileHealth::Unavailable;
    return FileHealth::Damaged;
  };

  int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return FileHealth::Unavailable;
  }
  sqlite3_busy_timeout(db_, kOpenWaitMs);

  // WAL with synchronous=NORMAL: a commit is a write() into the log, which the kernel keeps even if
  // the process is killed the next instant; only a power cut can lose the latest commits.
  std::string journal;
  rc = QuerySqliteText(db_, "PRAGMA journal_mode=WAL;", journal);
  if (rc != SQLITE_ROW) return fail(rc);
  if (journal != "wal") {
    why = "the WAL journal cannot be enabled";
    return FileHealth::Unavailable;
  }
#ifdef __EMSCRIPTEN__
  // The browser keeps the file only once it has been copied to IndexedDB.
  WebStorage::SyncAfterCommits(db_);
#endif
  rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  if (!Prepare(upsert_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2);") ||
      !Prepare(delete_, "DELETE FROM prefs WHERE key = ?1;") ||
      !Prepare(deleteAll_, "DELETE FROM prefs;") || !Prepare(begin_, "BEGIN IMMEDIATE;") ||
      !Prepare(commit_, "COMMIT;") || !Prepare(rollback_, "ROLLBACK;") || !LoadEntries())
    return fail(sqlite3_errcode(db_));
  // From here on a locked file costs a write at most this wait; a change refused for it goes to
  // unsaved_ and is tried again.
  sqlite3_busy_timeout(db_, kWriteWaitMs);
  return FileHealth::Ok;
}

bool PrefsStore::Prepare(sqlite3_stmt*& stmt, const char* sql) {
  return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
}

bool PrefsStore::LoadEntries() {
  entries_.clear();
  layout_ = NextLayout();
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs;", -1, &select, nullptr) != SQLITE_OK)
    return false;
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    if (!key) continue;
    // Only the two kinds the game writes are kept; anything else reads as missing, as a type
    // mismatch would.
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER:
        entries_.insert_or_assign(key, Value(sqlite3_column_int64(select, 1)));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        // Asked for after sqlite3_column_text, so it is the length of that UTF-8 text, and zero
        // bytes inside the value survive.
        const int size = sqlite3_column_bytes(select, 1);
        entries_.insert_or_assign(key, Value(std::string(text, static_cast<size_t>(size))));
        break;
      }
      default:
        break;
    }
  }
  sqlite3_finalize(select);
  // The loop also ends on an error, and a partial read must not pass for the whole store.
  return rc == SQLITE_DONE;
}

void PrefsStore::CloseFile() {
  // Statements go first because sqlite3_close refuses a connection that still has any. Finalising
  // null does nothing, so this also works after an opening that stopped half way.
  for (sqlite3_stmt** stmt : {&upsert_, &delete_, &deleteAll_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Numbers entry layouts from one counter shared by all stores, so a number handed out here is
// never repeated and a Key resolved under an older one is looked up again.
uint64_t PrefsStore::NextLayout() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// Text reads as 0, and the range is applied after that: with a range of 1 to 5, a held 9 reads as
// 5 and held text as 1. A missing key never gets here, so it reads as 0 even with that range.
int PrefsStore::ReadInt(const Value& value, const Range* range) const {
  const int64_t* held = std::get_if<int64_t>(&value);
  const int read = held ? ClampToInt(*held) : 0;
  return range ? std::clamp(read, range->min, range->max) : read;
}

int PrefsStore::GetInt(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return 0;
  const auto r = std::find_if(ranges_.begin(), ranges_.end(),
                              [key](const Range& held) { return held.key == key; });
  return ReadInt(it->second, r == ranges_.end() ? nullptr : &*r);
}

int PrefsStore::GetInt(const Key& key) const {
  // The Key caches pointers to the map's value and to the range, good only while the layout
  // stands. Overwriting a value in place keeps the layout, so the cached pointer sees the new
  // value without another lookup.
  if (key.layout_ != layout_) {
    const auto it = entries_.find(key.name_);
    key.value_ = it == entries_.end() ? nullptr : &it->second;
    const auto r = std::find_if(ranges_.begin(), ranges_.end(),
                                [&key](const Range& held) { return held.key == key.name_; });
    key.range_ = r == ranges_.end() ? nullptr : &*r;
    key.layout_ = layout_;
  }
  return key.value_ ? ReadInt(*key.value_, key.range_) : 0;
}

void PrefsStore::KeepInRange(std::string_view key, int min, int max) {
  assert(min <= max);
  // Adding a range may move the whole vector, which would leave the range pointers cached in Keys
  // dangling.
  layout_ = NextLayout();
  for (Range& r : ranges_)
    if (r.key == key) {
      r.min = min;
      r.max = max;
      return;
    }
  ranges_.push_back({std::string(key), min, max});
}

const std::string& PrefsStore::GetString(std::string_view key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return kEmpty;
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : kEmpty;
}

std::vector<PrefsStore::Entries::node_type> PrefsStore::MakeSpares() {
  // Map nodes come only out of a map: these are made in one under names of their own, then
  // taken out, each keeping its name's room.
  Entries made;
  // Each name is a different number because emplace drops a duplicate, which would leave fewer
  // spares.
  for (size_t i = 0; i < kSpareEntries; ++i) {
    std::string name;
    name.reserve(kSpareKeyLength);
    name = std::to_string(i);
    made.emplace(std::move(name), Value());
  }
  std::vector<Entries::node_type> spares;
  spares.reserve(kSpareEntries);
  while (!made.empty()) spares.push_back(made.extract(made.begin()));
  return spares;
}

std::vector<std::string> PrefsStore::MakeBatch() {
  std::vector<std::string> batch(kBatchKeys);
  for (std::string& key : batch) key.reserve(kSpareKeyLength);
  return batch;
}

void PrefsStore::KeepSpare(Entries::node_type entry) {
  // Keeping a node never grows the vector; when it is full the node is freed. A kept node holds
  // its old key and value until AddEntry overwrites them.
  if (spares_.size() < spares_.capacity()) spares_.push_back(std::move(entry));
}

// The key must not be in the map yet: inserting a duplicate would leave the old value in place.
void PrefsStore::AddEntry(std::string_view key, Value value) {
  if (spares_.empty()) {
    entries_.emplace(std::string(key), std::move(value));
  } else {
    Entries::node_type entry = std::move(spares_.back());
    spares_.pop_back();
    // A node's key may be changed only while it is outside the map, so it is renamed before the
    // insert.
    entry.key().assign(key);
    entry.mapped() = std::move(value);
    entries_.insert(std::move(entry));
  }
  layout_ = NextLayout();
}

bool PrefsStore::SetInt(std::string_view key, int value) {
  const auto it = entries_.find(key);
  if (it != entries_.end())
    it->second = int64_t{value};
  else
    AddEntry(key, Value(int64_t{value}));
  return Save(key);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    AddEntry(key, Value(std::string(value)));
  } else if (std::string* held = std::get_if<std::string>(&it->second)) {
    held->assign(value);  // reuses the string's buffer
  } else {
    it->second = std::string(value);
  }
  return Save(key);
}

bool PrefsStore::DeleteKey(std::string_view key) {
  const auto it = entries_.find(key);
  if (it != entries_.end()) {
    KeepSpare(entries_.extract(it));
    layout_ = NextLayout();
  }
  // Saved even when the map has no such key, because the file may hold a row of a kind LoadEntries
  // skipped.
  return Save(key);
}

bool PrefsStore::DeleteAll() {
  while (!entries_.empty()) KeepSpare(entries_.extract(entries_.begin()));
  layout_ = NextLayout();
  if (!db_) return true;
  if (openTransactions_ > 0) {
    // Written with the transaction's commit: the clearing first, then what was written after it.
    batchSize_ = 0;
    clearUnsaved_ = true;
    unsaved_.clear();
    return true;
  }
  if (!HasUnsaved() && Run(deleteAll_)) return true;
  // The clearing replaces all earlier refused changes, so their keys are dropped and only the
  // deletion stays to be written.
  clearUnsaved_ = true;
  unsaved_.clear();
  return SaveUnsaved();
}

bool PrefsStore::Run(sqlite3_stmt* stmt) {
  // The reset makes the statement ready for its next use, and clearing the bindings drops pointers
  // to text the caller owns. Only SQLITE_DONE counts as success, so this suits statements that
  // return no rows.
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return rc == SQLITE_DONE;
}

bool PrefsStore::WriteKey(std::string_view key) {
  const auto it = entries_.find(key);
  const int keySize = static_cast<int>(key.size());
  // The map decides what is written: a key it lacks is deleted from the file, so sets and
  // deletions share one queue of names. SQLITE_STATIC makes no copy, so the texts must stay
  // unchanged until Run returns.
  if (it == entries_.end()) {
    sqlite3_bind_text(delete_, 1, key.data(), keySize, SQLITE_STATIC);
    return Run(delete_);
  }
  sqlite3_bind_text(upsert_, 1, key.data(), keySize, SQLITE_STATIC);
  if (const int64_t* i = std::get_if<int64_t>(&it->second)) {
    sqlite3_bind_int64(upsert_, 2, *i);
  } else {
    const std::string& text = std::get<std::string>(it->second);
    sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  return Run(upsert_);
}

bool PrefsStore::Save(std::string_view key) {
  if (!db_) return true;
  if (openTransactions_ > 0) {
    const auto end = batch_.begin() + static_cast<std::ptrdiff_t>(batchSize_);
    // Each key is listed once and its value read at commit. Setting a to 1, b to 2 and then a to 3
    // lists a and b, and writes a=3 and b=2. The true returned here means noted, not written.
    if (std::find(batch_.begin(), end, key) != end) return true;
    if (batchSize_ == batch_.size()) batch_.emplace_back();
    batch_[batchSize_++].assign(key);
    return true;
  }
  if (!HasUnsaved()) {
    if (WriteKey(key)) return true;
    unsaved_.emplace(key);
    return Refused();
  }
  // Behind earlier refused changes this one waits its turn: written alone, it could be undone by
  // an unsaved DeleteAll written after it.
  if (unsaved_.find(key) == unsaved_.end()) unsaved_.emplace(key);
  return SaveUnsaved();
}

bool PrefsStore::SaveUnsaved() {
  bool ok = Run(begin_);
  // The deletion comes before the keys, or it would erase what they had just written.
  if (ok && clearUnsaved_) ok = Run(deleteAll_);
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = WriteKey(*it);
  if (ok) ok = Run(commit_);
  if (!ok) {
    // BEGIN may have failed, or SQLite may have rolled back by itself, so a rollback runs only
    // while a transaction is open. The queue is left whole for the next attempt.
    if (!sqlite3_get_autocommit(db_)) Run(rollback_);
    return Refused();
  }
  unsaved_.clear();
  clearUnsaved_ = false;
  return true;
}

void PrefsStore::CommitBatch() {
  const size_t size = std::exchange(batchSize_, 0);
  // An empty batch still goes on after a DeleteAll made inside the transaction, as clearUnsaved_
  // is then all there is to write.
  if (!db_ || (size == 0 && !clearUnsaved_)) return;
  if (!HasUnsaved()) {
    bool ok = Run(begin_);
    for (size_t i = 0; ok && i < size; ++i) ok = WriteKey(batch_[i]);
    if (ok) ok = Run(commit_);
    if (ok) return;
    if (!sqlite3_get_autocommit(db_)) Run(rollback_);
    Refused();
    // The rollback undid the whole batch, so every key is queued, including those whose own write
    // succeeded.
    for (size_t i = 0; i < size; ++i) unsaved_.emplace(batch_[i]);
    return;
  }
  // Behind earlier refused changes: written with them, in the one transaction that writes them,
  // or kept with them whole.
  for (size_t i = 0; i < size; ++i) unsaved_.emplace(batch_[i]);
  SaveUnsaved();
}

void PrefsStore::LateUpdate() {
  if (!db_ || !HasUnsaved()) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextRetry_) return;
  // Set before the attempt, so a file that keeps refusing is tried from here at most once per
  // kRetryInterval, not every frame.
  nextRetry_ = now + kRetryInterval;
  SaveUnsaved();
}

// Reports the first refusal only and returns false so callers can return it directly. Queuing the
// change in unsaved_ is left to the caller.
bool PrefsStore::Refused() {
  if (writeFailureReported_) return false;
  writeFailureReported_ = true;
  Notice("progress store '" + path_.string() + "' refused a write (" + sqlite3_errmsg(db_) +
         "); the change is kept and written again later");
  return false;
}

}  // namespace plk
