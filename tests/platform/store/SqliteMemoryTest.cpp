#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "platform/store/SqliteMemory.h"

namespace plk {
namespace {

void Exec(sqlite3* db, const std::string& sql) {
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
}

// SQLite took the allocator before main; a database written the same way again takes nothing
// more from the heap, its pages and statements coming from freed or reserved blocks.
TEST(SqliteMemory, ADatabaseWrittenAgainTakesNoHeapBlocks) {
  ASSERT_TRUE(SqliteMemory::Install());
  const auto session = [] {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    Exec(db, "CREATE TABLE scores (board TEXT, hits INTEGER)");
    for (int i = 0; i < 200; ++i)
      Exec(db, "INSERT INTO scores VALUES ('hits', " + std::to_string(i) + ")");
    sqlite3_close(db);
  };
  session();
  const size_t cut = SqliteMemory::ReservedUsed();
  EXPECT_GT(cut, 0u);
  const uint64_t heap = SqliteMemory::HeapBlocks();
  const int64_t used = sqlite3_memory_used();
  session();
  EXPECT_EQ(SqliteMemory::HeapBlocks(), heap);
  EXPECT_EQ(sqlite3_memory_used(), used);
  EXPECT_EQ(SqliteMemory::ReservedUsed(), cut);
}

}  // namespace
}  // namespace plk
