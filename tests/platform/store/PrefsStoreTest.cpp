/*
 * Exercises a key-value store that answers reads from memory and writes through to an SQLite file,
 * or works in memory alone. Parameterised tests run the same operations on both backings; the
 * others look at the file through separate SQLite connections, which see committed data only.
 * Refused writes stay in memory as unsaved until a later write, LateUpdate or the closing of the
 * store saves them. Further tests kill a writer, damage the file or deny the folder, then check
 * what a newly opened store finds. Stores are scoped so that they close before their file is
 * reopened or their folder removed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/PrefsStore.h"
#include "tests/support/HeapCounter.h"

namespace plk {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
 public:
  TempDir() {
    // mkdtemp replaces the six X in place, so it needs a writable buffer of its own.
    std::string pattern = (fs::temp_directory_path() / "plk-store-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    // A test may have taken the write permission away, and without it the folder's contents could
    // not be removed. Errors go to `ec` because a destructor must not throw.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& file) {
  // Binary mode keeps the bytes exact for comparison; a file that cannot be opened reads as an
  // empty string.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  // A damaged database may take its "-wal" log along under the same prefix. Leaving logs out makes
  // the result count databases.
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
        !entry.path().filename().string().ends_with("-wal"))
      found.push_back(entry.path());
  return found;
}

// Runs one SQL statement on the store's file behind its back; returns the first column of the
// first row as text.
std::string RawQuery(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sql;
  std::string result;
  // SQLite returns a null pointer for an SQL NULL, such as group_concat over no rows, and the
  // result then stays empty. The text belongs to the statement, so it is copied before the
  // finalize.
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

size_t LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// --- The six operations, on a file and in memory ----------------------------------------------

class PrefsStoreOperations : public testing::TestWithParam<PrefsStore::Backing> {
 protected:
  // `dir_` belongs to the fixture and outlives the store a test holds locally, so the database
  // closes before its folder goes.
  std::unique_ptr<PrefsStore> Make() {
    if (GetParam() == PrefsStore::Backing::Memory) return std::make_unique<PrefsStore>();
    return std::make_unique<PrefsStore>(dir_.Path());
  }
  TempDir dir_;
};

TEST_P(PrefsStoreOperations, ReadWriteDeleteAndTypeMismatch) {
  auto store = Make();
  // A store given a folder may fall back to memory; without this check the File run could pass
  // without touching a file.
  ASSERT_EQ(store->GetBacking(), GetParam());

  EXPECT_EQ(store->GetInt("Diamond"), 0);
  EXPECT_EQ(store->GetString("LastGiftReceived"), "");

  EXPECT_TRUE(store->SetInt("Diamond", 42));
  EXPECT_TRUE(store->SetInt("Level", INT_MIN));
  EXPECT_TRUE(store->SetInt("TotalHits", INT_MAX));
  EXPECT_TRUE(store->SetString("LastGiftReceived", "638412345678901234"));
  // Quotes, a line break and a two-byte UTF-8 character have to come back byte for byte.
  EXPECT_TRUE(store->SetString("Quote", "a \"b\"\n\xc3\xa9"));
  EXPECT_EQ(store->GetInt("Diamond"), 42);
  EXPECT_EQ(store->GetInt("Level"), INT_MIN);
  EXPECT_EQ(store->GetInt("TotalHits"), INT_MAX);
  EXPECT_EQ(store->GetString("LastGiftReceived"), "638412345678901234");
  EXPECT_EQ(store->GetString("Quote"), "a \"b\"\n\xc3\xa9");

  // The other type reads as missing, even when the text looks like a number.
  EXPECT_EQ(store->GetInt("LastGiftReceived"), 0);
  EXPECT_EQ(store->GetString("Diamond"), "");

  // Overwriting changes the value and may change the type.
  EXPECT_TRUE(store->SetInt("Diamond", 7));
  EXPECT_TRUE(store->SetInt("LastGiftReceived", 3));
  EXPECT_TRUE(store->SetString("Level", ""));
  EXPECT_EQ(store->GetInt("Diamond"), 7);
  EXPECT_EQ(store->GetInt("LastGiftReceived"), 3);
  EXPECT_EQ(store->GetString("LastGiftReceived"), "");
  EXPECT_EQ(store->GetInt("Level"), 0);
  // Still the five names written above: a change of type replaces the entry and adds none.
  EXPECT_EQ(store->AllEntries().size(), 5u);

  EXPECT_TRUE(store->DeleteKey("Diamond"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(store->DeleteKey("NeverWritten"));
  EXPECT_EQ(store->GetInt("Diamond"), 0);
  EXPECT_EQ(store->GetInt("TotalHits"), INT_MAX);
  EXPECT_EQ(store->AllEntries().count("Diamond"), 0u);

  EXPECT_TRUE(store->DeleteAll());
  EXPECT_TRUE(store->AllEntries().empty());
  EXPECT_EQ(store->GetInt("TotalHits"), 0);
  EXPECT_EQ(store->GetString("Quote"), "");
}

// Covers the fixture's tests further down as well, since GoogleTest pairs tests with parameters
// when it starts up. The lambda ends the test names in File or Memory.
INSTANTIATE_TEST_SUITE_P(Backings, PrefsStoreOperations,
                         testing::Values(PrefsStore::Backing::File, PrefsStore::Backing::Memory),
                         [](const testing::TestParamInfo<PrefsStore::Backing>& param) {
                           return param.param == PrefsStore::Backing::File ? "File" : "Memory";
                         });

// --- The file -----------------------------------------------------------------------------------

// Keys are first written in play (a score, a bought burst): each takes an entry made with the
// store, and the entries of deleted keys serve again.
TEST_P(PrefsStoreOperations, NewKeysTakeEntriesMadeWithTheStoreAndDeletedOnesServeAgain) {
  auto store = Make();
  std::vector<std::string> names;
  // As many keys as the store has spare entries. Even ones grow by 16 characters, so "K0" becomes
  // 18 long and outgrows the 15 that libstdc++ holds inside a string; odd ones have exactly the
  // spare key length.
  for (size_t i = 0; i < PrefsStore::kSpareEntries; ++i) {
    names.push_back("K" + std::to_string(i));
    names.back().resize(i % 2 ? PrefsStore::kSpareKeyLength : names.back().size() + 16, 'x');
  }
  // Returns the heap allocations made by the writes. The names are built beforehand, so their own
  // memory is not counted.
  const auto writeAll = [&](int base) {
    const uint64_t before = test::HeapAllocations();
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_TRUE(store->SetInt(names[i], base + static_cast<int>(i)));
    return test::HeapAllocations() - before;
  };
  const auto expectAll = [&](int base) {
    ASSERT_EQ(store->AllEntries().size(), names.size());
    std::vector<std::string> sorted = names;
    // AllEntries iterates in key order, so comparing it with the sorted names shows that a reused
    // entry carries its new key and sits in the right place.
    std::sort(sorted.begin(), sorted.end());
    auto entry = store->AllEntries().begin();
    for (const std::string& name : sorted) EXPECT_EQ((entry++)->first, name);
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(store->GetInt(names[i]), base + static_cast<int>(i)) << names[i];
  };

  EXPECT_EQ(writeAll(10), 0u);
  expectAll(10);
  // Half the keys go one by one and the rest with DeleteAll, so both ways of deleting must give
  // entries back; otherwise the second writeAll would allocate.
  for (size_t i = 0; i < names.size(); i += 2) EXPECT_TRUE(store->DeleteKey(names[i]));
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_EQ(writeAll(500), 0u);
  expectAll(500);
  // Past the entries made, a key is simply added.
  EXPECT_TRUE(store->SetInt("OneMore", 1));
  EXPECT_EQ(store->GetInt("OneMore"), 1);
  EXPECT_EQ(store->GetInt(names.front()), 500);
}

TEST_P(PrefsStoreOperations, ARangedKeyReadsAsTheNearestValueInsideItsRange) {
  auto store = Make();
  // The range applies to reads by name and leaves the stored value alone: 250 reads as 100, while
  // AllEntries still holds 250.
  store->KeepInRange("Level", 0, 100);
  const struct {
    int stored;
    int read;
  } cases[] = {{-3, 0}, {0, 0}, {42, 42}, {250, 100}, {INT_MIN, 0}};
  for (const auto& c : cases) {
    store->SetInt("Level", c.stored);
    // A key without a range, given the same values, must read back unchanged.
    store->SetInt("Other", c.stored);
    EXPECT_EQ(store->GetInt("Level"), c.read) << c.stored;
    EXPECT_EQ(store->GetInt("Other"), c.stored);
    // Integers are held as int64_t; std::get would throw if the entry held text.
    EXPECT_EQ(std::get<int64_t>(store->AllEntries().find("Level")->second), c.stored);
  }
}

// A prepared key reads what its name reads through every change to the store: a key coming,
// going, changing type, gaining a range, the whole store emptied, and reads from a second store.
TEST_P(PrefsStoreOperations, APreparedKeyReadsAsItsNameThroughEveryChange) {
  auto store = Make();
  // A second store with its own "Level" is read through the same prepared key after each step, so
  // nothing learnt from one store may answer for the other.
  PrefsStore other;
  other.SetInt("Level", 9);
  const PrefsStore::Key level{"Level"};
  // The steps build on one another and need this order. "A" sorts before "Level", so it shifts the
  // entry's place. The range outlives the delete: -4 written afterwards reads as 0 because 0 to 25
  // still applies.
  const struct {
    const char* change;
    std::function<void()> apply;
    int read;
  } steps[] = {
      {"missing", [] {}, 0},
      {"written", [&] { store->SetInt("Level", 5); }, 5},
      {"another key comes", [&] { store->SetInt("A", 1); }, 5},
      {"overwritten in place", [&] { store->SetInt(level, 12); }, 12},
      {"turned into text", [&] { store->SetString("Level", "12"); }, 0},
      {"an integer again", [&] { store->SetInt("Level", 30); }, 30},
      {"kept in a range", [&] { store->KeepInRange("Level", 0, 20); }, 20},
      {"the range widened", [&] { store->KeepInRange("Level", 0, 25); }, 25},
      {"deleted", [&] { store->DeleteKey("Level"); }, 0},
      {"written after the delete", [&] { store->SetInt("Level", -4); }, 0},
      {"everything deleted", [&] { store->DeleteAll(); }, 0},
      {"written into the empty store", [&] { store->SetInt("Level", 7); }, 7},
  };
  for (const auto& step : steps) {
    step.apply();
    EXPECT_EQ(store->GetInt(level), step.read) << step.change;
    // Reading by name as well ties both paths together, so a wrong expected value cannot hide a
    // difference between them.
    EXPECT_EQ(store->GetInt(level), store->GetInt("Level")) << step.change;
    EXPECT_EQ(other.GetInt(level), 9) << step.change;
  }
}

// Another connection's write transaction on the store's file, held until Release.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without having to write a row; other
    // connections' writes are refused until it ends.
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ~LockHolder() { Release(); }
  void Release() {
    // A second call does nothing, so the destructor may follow an explicit Release.
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST(PrefsStoreLock, WritesRefusedByALockAreKeptAndSavedOnceTheFileIsFree) {
  enum class Saved { ByALaterWrite, ByTheRetry, AtClose };
  // Each way of saving starts from a new folder and the same refused writes, so the three runs
  // differ only in the step after the lock is gone.
  for (const Saved saved : {Saved::ByALaterWrite, Saved::ByTheRetry, Saved::AtClose}) {
    SCOPED_TRACE(static_cast<int>(saved));
    TempDir dir;
    const fs::path file = dir.Path() / PrefsStore::kFileName;
    {
      // Held by pointer so that the AtClose case can destroy the store inside the switch.
      auto store = std::make_unique<PrefsStore>(dir.Path());
      // Reaches the file before the lock is taken, which gives the refused DeleteAll a stored row
      // to remove later.
      store->SetInt("Gone", 1);
      LockHolder lock(file);
      testing::internal::CaptureStderr();
      // False means not saved to the file; memory takes the value all the same, as the reads below
      // show.
      EXPECT_FALSE(store->SetInt("Diamond", 7));
      EXPECT_FALSE(store->DeleteAll());
      EXPECT_FALSE(store->SetInt("Level", 3));
      EXPECT_FALSE(store->SetString("LastGiftReceived", "12"));
      // Four refused writes share one line on stderr, so a long lock does not flood it.
      EXPECT_EQ(LineCount(testing::internal::GetCapturedStderr()), 1u);
      EXPECT_TRUE(store->HasUnsaved());
      EXPECT_EQ(store->GetInt("Level"), 3);
      EXPECT_EQ(store->GetInt("Gone"), 0);
      lock.Release();
      switch (saved) {
        case Saved::ByALaterWrite:
          EXPECT_TRUE(store->SetInt("Level", 4));
          break;
        case Saved::ByTheRetry:
          // One call after the release is enough; the retry needs no new write to set it off.
          store->LateUpdate();
          break;
        case Saved::AtClose:
          store.reset();
          break;
      }
      if (store) {
        EXPECT_FALSE(store->HasUnsaved());
      }
    }
    // "Diamond" was written before the refused DeleteAll and "Level" after it, so saving must keep
    // that order: "Diamond" and "Gone" are absent, and "Level" is 3, or 4 after the later write.
    const std::string level = saved == Saved::ByALaterWrite ? "4" : "3";
    EXPECT_EQ(RawQuery(file, "SELECT group_concat(key || '=' || value, ',') FROM prefs;"),
              "LastGiftReceived=12,Level=" + level);
  }
}

// Every row of the file, in key order.
std::string FileRows(const fs::path& file) {
  // No ORDER BY: the table is WITHOUT ROWID and so stored by its primary key, which a plain scan
  // follows. An empty table gives an empty string.
  return RawQuery(file, "SELECT group_concat(key || '=' || value, ',') FROM prefs;");
}

// A transaction's writes, nested ones and a clearing among them, reach the file in one commit when
// the outermost closes, while memory reads them back at once; a commit refused by a lock is kept
// whole and written as one. Neither allocates.
TEST(PrefsStoreTransaction, ItsWritesReachTheFileTogetherOrAreKeptWhole) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "free");
    TempDir dir;
    const fs::path file = dir.Path() / PrefsStore::kFileName;
    PrefsStore store(dir.Path());
    // These three rows are committed before any lock, so they are what the file must still show
    // while the transaction is open.
    store.SetInt("Diamond", 30);
    store.SetInt("Square", 0);
    store.SetString("Old", "x");
    std::unique_ptr<LockHolder> lock;
    // Taken before Begin and kept past the closing brace, so it is the commit at the end that gets
    // refused.
    if (locked) lock = std::make_unique<LockHolder>(file);
    testing::internal::CaptureStderr();
    uint64_t allocations = 0;
    {
      // The writes are grouped for as long as this object lives, so it needs a name; an unnamed
      // temporary would end on the same line.
      const PrefsStore::Transaction purchase = store.Begin();
      const uint64_t before = test::HeapAllocations();
      // The read inside the transaction sees memory: 30 - 10 gives 20 at once, while the file
      // still says 30.
      store.SetInt("Diamond", store.GetInt("Diamond") - 10);
      {
        // Closing the inner transaction must not commit. The file check below would otherwise find
        // Square=1 or Old=y.
        const PrefsStore::Transaction inner = store.Begin();
        store.SetInt("Square", 1);
        store.SetString("Old", "y");
      }
      store.DeleteKey("Old");
      // Taken before the checks, whose own strings could allocate and spoil the count.
      allocations = test::HeapAllocations() - before;
      EXPECT_EQ(store.GetInt("Diamond"), 20);
      EXPECT_EQ(store.GetString("Old"), "");
      if (!locked) {
        EXPECT_EQ(FileRows(file), "Diamond=30,Old=x,Square=0") << "nothing before the end";
      }
    }
    EXPECT_EQ(allocations, 0u);
    // The refused commit is reported once for the whole group, not once for each write in it.
    EXPECT_EQ(LineCount(testing::internal::GetCapturedStderr()), locked ? 1u : 0u);
    EXPECT_EQ(store.HasUnsaved(), locked);
    if (lock) {
      // The lock has to go first, or the retry in LateUpdate would be refused too.
      lock.reset();
      store.LateUpdate();
      EXPECT_FALSE(store.HasUnsaved());
    }
    EXPECT_EQ(FileRows(file), "Diamond=20,Square=1");
  }
}

// Cleared inside a transaction, the file is cleared with the commit and keeps what came after.
TEST(PrefsStoreTransaction, AClearingInsideCommitsWithTheWritesAfterIt) {
  TempDir dir;
  PrefsStore store(dir.Path());
  store.SetInt("Level", 9);
  {
    const PrefsStore::Transaction reset = store.Begin();
    // This write falls to the DeleteAll after it, while the later Level=5 survives. Clearing last
    // would empty the file, and skipping the clearing would leave Diamond=5 behind.
    store.SetInt("Diamond", 5);
    store.DeleteAll();
    store.SetInt("Level", 5);
  }
  EXPECT_FALSE(store.HasUnsaved());
  EXPECT_EQ(FileRows(dir.Path() / PrefsStore::kFileName), "Level=5");
}

TEST(PrefsStoreFile, ValuesSurviveReopen) {
  TempDir dir;
  {
    PrefsStore store(dir.Path());
    store.SetInt("Diamond", 12);
    // The second write to the key has to win after the reopen.
    store.SetInt("Diamond", 13);
    store.SetString("LastGiftReceived", "99");
    store.SetInt("Equip", 4);
    store.DeleteKey("Equip");
  }
  {
    PrefsStore store(dir.Path());
    EXPECT_EQ(store.GetInt("Diamond"), 13);
    EXPECT_EQ(store.GetString("LastGiftReceived"), "99");
    EXPECT_EQ(store.GetInt("Equip"), 0);
    // "Equip" was deleted before the close, so two of the three keys remain.
    EXPECT_EQ(store.AllEntries().size(), 2u);
    store.DeleteAll();
  }
  PrefsStore store(dir.Path());
  EXPECT_TRUE(store.AllEntries().empty());
}

TEST(PrefsStoreFile, HoldsOneTableWithNativeTypesInWalMode) {
  TempDir dir;
  {
    PrefsStore store(dir.Path());
    store.SetInt("Level", 5);
    store.SetString("LastGiftReceived", "1");
  }
  const fs::path file = dir.Path() / "prefs.sqlite3";
  // SQLite keeps the text of the CREATE statement, so even a change of spacing fails here. `value`
  // has no declared type, which lets each row keep the integer or text it was given.
  EXPECT_EQ(RawQuery(file, "SELECT group_concat(sql, ';') FROM sqlite_master;"),
            "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");
  EXPECT_EQ(RawQuery(file, "SELECT typeof(value) FROM prefs WHERE key = 'Level';"), "integer");
  EXPECT_EQ(RawQuery(file, "SELECT typeof(value) FROM prefs WHERE key = 'LastGiftReceived';"),
            "text");
  // WAL mode is recorded in the database file, so this separate connection reports it too.
  EXPECT_EQ(RawQuery(file, "PRAGMA journal_mode;"), "wal");
}

TEST(PrefsStoreFile, ValuesWrittenByOtherToolsReadSafely) {
  TempDir dir;
  { PrefsStore store(dir.Path()); }
  // The first two are 2 to the power of 40 and its negative, far outside an int; the others are
  // types the store itself does not write.
  RawQuery(dir.Path() / "prefs.sqlite3",
           "INSERT INTO prefs VALUES ('Big', 1099511627776), ('Small', -1099511627776), "
           "('Real', 2.5), ('Blob', x'0102');");
  PrefsStore store(dir.Path());
  // Integers that do not fit come back as the nearest int, while a real or a blob reads as missing
  // for both types.
  EXPECT_EQ(store.GetInt("Big"), INT_MAX);
  EXPECT_EQ(store.GetInt("Small"), INT_MIN);
  EXPECT_EQ(store.GetInt("Real"), 0);
  EXPECT_EQ(store.GetString("Real"), "");
  EXPECT_EQ(store.GetString("Blob"), "");
  // Overwriting a foreign value works like any other write.
  EXPECT_TRUE(store.SetInt("Real", 3));
  EXPECT_EQ(store.GetInt("Real"), 3);
}

TEST(PrefsStoreFile, CreatesMissingFolders) {
  TempDir dir;
  const fs::path nested = dir.Path() / "a" / "b" / "plinkora";
  testing::internal::CaptureStderr();
  {
    PrefsStore store(nested);
    EXPECT_EQ(store.GetBacking(), PrefsStore::Backing::File);
    store.SetInt("Sound", 1);
  }
  // Making the folders is part of a normal first start and must print nothing.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
  EXPECT_EQ(PrefsStore(nested).GetInt("Sound"), 1);
}

// A writer killed without warning in the middle of a stream of writes: every write it reported
// complete is in the file, whatever the moment of the kill.
TEST(PrefsStoreFile, KilledWriterKeepsEveryCompletedWrite) {
  TempDir dir;
  // The child sends the number of each finished round through this pipe, which tells the parent
  // what has to be in the file.
  int acks[2];
  ASSERT_EQ(::pipe(acks), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(acks[0]);
    // Opened after the fork, in the child alone, because an SQLite connection must not be carried
    // across a fork.
    PrefsStore store(dir.Path());
    // A memory store would report writes that never reach the disk. The exit codes 3, 4 and 5 tell
    // the failures apart, and _exit leaves without running the test program's exit handlers in the
    // child.
    if (store.GetBacking() != PrefsStore::Backing::File) ::_exit(3);
    for (int i = 1;; ++i) {
      const std::string key = "w" + std::to_string(i);
      // Both writes must succeed before the round is acknowledged, so an acknowledged i means that
      // "w<i>" and "last" were saved.
      if (!store.SetInt(key, i) || !store.SetString("last", key)) ::_exit(4);
      if (::write(acks[1], &i, sizeof i) != sizeof i) ::_exit(5);
    }
  }
  ::close(acks[1]);

  // The parent has closed its own write end, so its reads stop once the child is gone instead of
  // waiting for good.
  constexpr int kAcksBeforeKill = 300;
  int completed = 0;
  int i = 0;
  while (completed < kAcksBeforeKill && ::read(acks[0], &i, sizeof i) == sizeof i) completed = i;
  ::kill(child, SIGKILL);
  // Acknowledgements may still lie in the pipe after the kill. They are drained once the child has
  // ended, so `completed` becomes the last round it reported.
  int status = 0;
  ::waitpid(child, &status, 0);
  while (::read(acks[0], &i, sizeof i) == sizeof i) completed = i;
  ::close(acks[0]);
  // Fails if the child left through one of its _exit calls rather than by the signal.
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << status;
  ASSERT_GE(completed, kAcksBeforeKill);

  PrefsStore store(dir.Path());
  for (int k = 1; k <= completed; ++k) ASSERT_EQ(store.GetInt("w" + std::to_string(k)), k) << k;
  // The write in flight at the kill is there entirely or not at all.
  const int inFlight = completed + 1;
  // "last" holds a key such as "w301"; dropping the w leaves the round number.
  const int last = std::stoi(store.GetString("last").substr(1));
  EXPECT_TRUE(last == completed || last == inFlight) << last;
  // The round after the one in flight cannot have begun, since it starts only after that one is
  // acknowledged.
  EXPECT_EQ(store.GetInt("w" + std::to_string(completed + 2)), 0);
}

// --- Damaged files
// --------------------------------------------------------------------------------

std::string DatabaseWithDamagedPage(const fs::path& scratch) {
  {
    // 400 values of 100 bytes are 40,000 bytes, about ten pages. Closing the store moves the log
    // into the main file, the one that is read below.
    PrefsStore store(scratch);
    for (int k = 0; k < 400; ++k) store.SetString("key" + std::to_string(k), std::string(100, 'v'));
  }
  std::string bytes = ReadBytes(scratch / "prefs.sqlite3");
  const size_t pageSize = 4096;
  EXPECT_GT(bytes.size(), 4 * pageSize);
  // Overwrites the third page, bytes 8192 to 12287. The header on the first page stays whole, so
  // the file still looks like a database until that page is read.
  std::fill(bytes.begin() + 2 * pageSize, bytes.begin() + 3 * pageSize, '\xff');
  return bytes;
}

TEST(PrefsStoreDamage, DamagedFileIsMovedAsideAndAFreshStoreStarted) {
  TempDir scratch;
  // The truncated header is 16 + 80 = 96 bytes, less than the 100 of an SQLite header. Its string
  // is given a length because the magic text ends in a zero byte, which would otherwise be cut
  // off.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"not a database", "these are not the bytes of a database, just some text\n"},
      {"damaged page", DatabaseWithDamagedPage(scratch.Path())},
      {"truncated header", std::string("SQLite format 3\0", 16) + std::string(80, '\x7f')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteBytes(dir.Path() / "prefs.sqlite3", c.bytes);

    testing::internal::CaptureStderr();
    {
      PrefsStore store(dir.Path());
      EXPECT_EQ(store.GetBacking(), PrefsStore::Backing::File);
      EXPECT_TRUE(store.AllEntries().empty());
      EXPECT_TRUE(store.SetInt("Diamond", 3));
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LineCount(err), 1u) << err;
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;

    const auto copies = CorruptCopies(dir.Path());
    ASSERT_EQ(copies.size(), 1u);
    // The line on stderr must name the copy, so that a user can find the old data.
    EXPECT_NE(err.find(copies[0].filename().string()), std::string::npos) << err;
    // Compared with == inside EXPECT_TRUE, so a failure prints the message and not the raw bytes.
    EXPECT_TRUE(ReadBytes(copies[0]) == c.bytes) << "the damaged bytes were not kept";

    testing::internal::CaptureStderr();
    // A second start finds a good file: it prints nothing and still has the value written after
    // the damage.
    EXPECT_EQ(PrefsStore(dir.Path()).GetInt("Diamond"), 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

// The log of a damaged database must not be replayed into the fresh one.
TEST(PrefsStoreDamage, LogOfTheDamagedFileGoesWithIt) {
  TempDir source;
  {
    PrefsStore store(source.Path());
    store.SetInt("Old", 1);
  }
  // A second connection with automatic checkpoints turned off, so the row 'Logged' stays in the
  // log and does not move to the main file.
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open((source.Path() / "prefs.sqlite3").c_str(), &writer), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(writer, "PRAGMA wal_autocheckpoint=0; INSERT INTO prefs VALUES ('Logged', 2);",
                   nullptr, nullptr, nullptr),
      SQLITE_OK);
  TempDir dir;
  // Read while the writer is open: closing the last connection checkpoints the log and deletes it.
  const std::string wal = ReadBytes(source.Path() / "prefs.sqlite3-wal");
  sqlite3_close(writer);
  ASSERT_FALSE(wal.empty());
  // The main file is 8192 bytes that are no database, and the log beside it is a real one holding
  // committed rows.
  WriteBytes(dir.Path() / "prefs.sqlite3", std::string(8192, '\x5a'));
  WriteBytes(dir.Path() / "prefs.sqlite3-wal", wal);

  testing::internal::CaptureStderr();
  {
    PrefsStore store(dir.Path());
    EXPECT_TRUE(store.AllEntries().empty());
  }
  testing::internal::GetCapturedStderr();
  const auto copies = CorruptCopies(dir.Path());
  ASSERT_EQ(copies.size(), 1u);
  // The log keeps its tie to the database by taking the copy's new name plus "-wal".
  EXPECT_TRUE(ReadBytes(copies[0].string() + "-wal") == wal) << "the log was not kept";
  // Opened once more, because a log left behind under the old name could be picked up at the next
  // start.
  EXPECT_TRUE(PrefsStore(dir.Path()).AllEntries().empty());
}

// --- Folders that cannot be written -------------------------------------------------------------

void ExpectWorkingMemoryStore(const fs::path& dataDir) {
  testing::internal::CaptureStderr();
  // Constructed between the two capture calls because the fallback to memory is reported by the
  // constructor.
  PrefsStore store(dataDir);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.GetBacking(), PrefsStore::Backing::Memory);
  EXPECT_EQ(LineCount(err), 1u) << err;
  EXPECT_NE(err.find(dataDir.string()), std::string::npos) << err;
  EXPECT_NE(err.find("memory"), std::string::npos) << err;

  // In memory a write succeeds as soon as it is held, so callers see no failures after the
  // fallback.
  EXPECT_TRUE(store.SetInt("Diamond", 5));
  EXPECT_TRUE(store.SetString("LastGiftReceived", "7"));
  EXPECT_EQ(store.GetInt("Diamond"), 5);
  EXPECT_EQ(store.GetString("LastGiftReceived"), "7");
  EXPECT_TRUE(store.DeleteKey("Diamond"));
  EXPECT_EQ(store.GetInt("Diamond"), 0);
}

TEST(PrefsStoreFolder, FolderThatCannotBeCreatedGivesAMemoryStore) {
  TempDir dir;
  // A plain file stands where a parent folder is needed, so creating the folder fails whatever the
  // user's permissions.
  WriteBytes(dir.Path() / "file", "x");
  ExpectWorkingMemoryStore(dir.Path() / "file" / "plinkora");
  EXPECT_FALSE(fs::exists(dir.Path() / "file" / "plinkora"));
}

TEST(PrefsStoreFolder, ReadOnlyFolderGivesAMemoryStore) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  TempDir dir;
  // Reading and entering stay allowed, but no file can be created inside. The TempDir destructor
  // gives the write permission back.
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  ExpectWorkingMemoryStore(dir.Path());
  EXPECT_FALSE(fs::exists(dir.Path() / "prefs.sqlite3"));
}

}  // namespace
}  // namespace plk
