#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/engine/BlockPool.h"

namespace plk {
namespace {

TEST(BlockPool, ARequestIsGivenItsClassOrExactlyItsSizeAboveTheLargest) {
  struct Case {
    size_t asked, given;
  };
  // 16 bytes apart up to 256, then four classes to a doubling.
  constexpr Case kCases[] = {
      {1, 16},       {16, 16},   {17, 32},     {255, 256},   {257, 320},
      {385, 448},    {513, 640}, {4096, 4096}, {4097, 5120}, {BlockPool::kLargestClass, 65536},
      {65537, 65537}};
  BlockPool pool(0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(BlockPool::Rounded(c.asked), c.given);
    void* p = pool.Allocate(c.asked);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(BlockPool::SizeOf(p), c.given);
    std::memset(p, 0xab, c.asked);  // the whole of it is usable
    pool.Free(p);
  }
}

TEST(BlockPool, NewBlocksAreCutFromTheReservationThenFromTheHeapAndFreedOnesComeBack) {
  // Room for two 48-byte blocks (16 of header, 32 of room) and no more.
  BlockPool pool(96);
  void* a = pool.Allocate(30);
  void* b = pool.Allocate(30);
  EXPECT_EQ(pool.HeapBlocks(), 0u);
  EXPECT_EQ(pool.ReservedUsed(), 96u);
  void* c = pool.Allocate(30);
  EXPECT_EQ(pool.HeapBlocks(), 1u);
  EXPECT_EQ(pool.BlocksInUse(), 3u);
  pool.Free(b);
  EXPECT_EQ(pool.Allocate(20), b);
  EXPECT_EQ(pool.HeapBlocks(), 1u);
  // Another class finds nothing freed: the reservation is spent, so the heap gives it.
  void* d = pool.Allocate(100);
  EXPECT_EQ(pool.HeapBlocks(), 2u);
  for (void* p : {a, b, c, d}) pool.Free(p);
  EXPECT_EQ(pool.BlocksInUse(), 0u);
}

TEST(BlockPool, AResizedBlockKeepsItsContentsAndStaysPutWithinItsClass) {
  BlockPool pool(4096);
  auto* p = static_cast<char*>(pool.Allocate(20));
  std::memcpy(p, "twenty bytes of text", 20);
  EXPECT_EQ(pool.Resize(p, 32), p);
  auto* q = static_cast<char*>(pool.Resize(p, 5000));
  ASSERT_NE(q, nullptr);
  EXPECT_NE(q, p);
  EXPECT_EQ(std::memcmp(q, "twenty bytes of text", 20), 0);
  auto* r = static_cast<char*>(pool.Resize(q, 10));
  EXPECT_EQ(std::memcmp(r, "twenty byt", 10), 0);
  // The block it left is handed out again.
  EXPECT_EQ(pool.Allocate(32), p);
  pool.Free(p);
  pool.Free(r);
  EXPECT_EQ(pool.BlocksInUse(), 0u);
}

}  // namespace
}  // namespace plk
