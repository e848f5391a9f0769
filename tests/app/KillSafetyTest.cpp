#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ProgressStore.h"
#include "game/menus/FreeGiftManager.h"
#include "game/services/AD_Controller.h"
#include "platform/services/DesktopClock.h"
#include "platform/store/PrefsStore.h"
#include "tests/game/GameSceneFixture.h"
#include "tests/support/TempDir.h"

namespace plk {
namespace {

using test::GameSceneFixture;
using testing_support::TempDir;

// --- A file system that kills the process right after its n-th write ---------------------------
// Put in front of SQLite's own as the default, it passes every call through and counts the
// writes to every file (the database, its log); once armed, the write numbered killAt lands and
// the process dies on the spot, as a phone's game does when the system reclaims it.

struct KillFile {
  sqlite3_file base;
  sqlite3_file* real;  // the file of SQLite's own layer, kept right after this one
};

sqlite3_vfs* gReal = nullptr;
sqlite3_vfs gKilling;
int gWrites = 0;
int gKillAt = 0;  // 0: not armed

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<KillFile*>(file)->real; }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  return Real(f)->pMethods->xRead(Real(f), out, n, at);
}
int Write(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  const int rc = Real(f)->pMethods->xWrite(Real(f), in, n, at);
  if (gKillAt > 0 && ++gWrites == gKillAt) ::raise(SIGKILL);
  return rc;
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), at, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), at, page);
}

const sqlite3_io_methods kKillMethods = {3,
                                         Close,
                                         Read,
                                         Write,
                                         Truncate,
                                         Sync,
                                         FileSize,
                                         Lock,
                                         Unlock,
                                         CheckReservedLock,
                                         FileControl,
                                         SectorSize,
                                         DeviceCharacteristics,
                                         ShmMap,
                                         ShmLock,
                                         ShmBarrier,
                                         ShmUnmap,
                                         Fetch,
                                         Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* kill = reinterpret_cast<KillFile*>(file);
  kill->real = reinterpret_cast<sqlite3_file*>(kill + 1);
  const int rc = gReal->xOpen(gReal, name, kill->real, flags, outFlags);
  kill->base.pMethods = rc == SQLITE_OK && kill->real->pMethods ? &kKillMethods : nullptr;
  return rc;
}

// In the child only, before its store opens: SQLite has chosen its allocator by then.
void InstallKillingFiles() {
  gReal = sqlite3_vfs_find(nullptr);
  gKilling = *gReal;
  gKilling.zName = "plk-kill";
  gKilling.szOsFile = static_cast<int>(sizeof(KillFile)) + gReal->szOsFile;
  gKilling.xOpen = Open;
  sqlite3_vfs_register(&gKilling, 1);
}

// --- The operations ---------------------------------------------------------------------------

constexpr uint64_t kSevenHours = 7ull * 3600ull * LocalClock::kTicksPerSecond;
const std::string kOldGift = std::to_string(DesktopClock::SystemLocalTicks() - kSevenHours);

// Where the store stands after the kill: the state before the operation, the state after it, or
// neither (half of it).
enum class Found { Old, New, Half };

struct Operation {
  const char* name;
  AdSimulation ads;
  // Brings a returning player's game to the operation; its writes are not watched.
  std::function<bool(GameSceneFixture&)> prepare;
  // The operation itself, every write of it watched.
  std::function<void(GameSceneFixture&)> act;
  std::function<Found(const PrefsStore&)> found;
};

Found Either(bool old, bool now) { return old ? Found::Old : now ? Found::New : Found::Half; }

// Runs the operation in a child on the program's store in `data`, killed right after its
// `killAt`-th write (0: never). True when the kill came.
bool RunKilledAt(const Operation& op, const std::filesystem::path& data, int killAt) {
  const pid_t child = ::fork();
  if (child == 0) {
    InstallKillingFiles();
    GameSceneFixture g(1, op.ads, {}, OpenProgressStore(data));
    g.MakeReturningPlayer();
    g.Load();
    g.Frames(1);
    if (!op.prepare(g)) ::_exit(2);
    gKillAt = killAt;
    op.act(g);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  return false;
}

// Killed at each of its writes in turn, every operation that moves diamonds with anything else
// leaves the store as it was before or as it is after, never in between.
TEST(KillSafety, AnOperationKilledAtAnyWriteLeavesTheOldStateOrTheNew) {
  const auto press = [](const char* name) {
    return [name](GameSceneFixture& g) { g.Press(name); };
  };
  const auto shopOpen = [](GameSceneFixture& g) {
    g.store->SetInt("Diamond", 30);
    g.Press("ShopButton");
    g.Seconds(0.6f);
    return g.Press("ShopItemSquare") == InputRouter::ControlPress::Pressed;
  };
  const auto giftReady = [](GameSceneFixture& g) {
    g.store->SetString("LastGiftReceived", kOldGift);
    g.Load();
    g.Frames(1);
    return g.Find("GiftReady") != nullptr;
  };
  const auto gift = [](const PrefsStore& s) {
    const bool waitRestarted = s.GetString("LastGiftReceived") != kOldGift;
    return Either(s.GetInt("Diamond") == 0 && !waitRestarted,
                  s.GetInt("Diamond") == 40 && waitRestarted);
  };
  const auto ad = [](GameSceneFixture& g) -> AD_Controller& {
    return *AD_Controller::Instance(g.scene);
  };
  const Operation operations[] = {
      {"shop purchase", GameSceneFixture::NoVideos(), shopOpen, press("SureYesButton"),
       [](const PrefsStore& s) {
         return Either(
             s.GetInt("Diamond") == 30 && s.GetInt("Square") == 0 && s.GetInt("Equip") == 0,
             s.GetInt("Diamond") == 20 && s.GetInt("Square") == 1 && s.GetInt("Equip") == 1);
       }},
      {"burst purchase", GameSceneFixture::NoVideos(),
       [](GameSceneFixture& g) {
         g.store->SetInt("Diamond", 25);
         g.store->SetInt("BurstModePlayed", 1);
         return true;
       },
       [](GameSceneFixture& g) { g.Gm().PurchaseBurstMode(); },
       [](const PrefsStore& s) {
         return Either(s.GetInt("Diamond") == 25 && s.GetInt("BurstMode") == 0 &&
                           s.GetInt("BurstModePlayed") == 1,
                       s.GetInt("Diamond") == 5 && s.GetInt("BurstMode") == 1 &&
                           s.GetInt("BurstModePlayed") == 0);
       }},
      {"gift", GameSceneFixture::NoVideos(), giftReady, press("GiftButton"), gift},
      {"level-up", GameSceneFixture::NoVideos(),
       [](GameSceneFixture& g) { return g.StartAndLand() && g.store->GetInt("Level") == 5; },
       [](GameSceneFixture& g) { g.Gm().IncreaseLevel(1); },
       [](const PrefsStore& s) {
         return Either(s.GetInt("Diamond") == 0 && s.GetInt("Level") == 5,
                       s.GetInt("Diamond") == 4 && s.GetInt("Level") == 6);
       }},
      {"+20 video", GameSceneFixture::NoVideos(), [](GameSceneFixture&) { return true; },
       [ad](GameSceneFixture& g) { ad(g).RewardPlayer20Diamonds(AdResult::Finished); },
       [](const PrefsStore& s) {
         return Either(s.GetInt("Diamond") == 0, s.GetInt("Diamond") == 20);
       }},
      {"doubling video", AdSimulation{},
       [ad](GameSceneFixture& g) {
         if (!g.StartAndLand() ||
             !g.RunUntil([&] { return ad(g).Earn2xRewardAdAvailable(); }, 2.0f))
           return false;
         g.Gm().IncreaseDiamonds(7);
         g.Frames(1);
         g.Gm().GameOver();
         return g.Find("Earn2xPanel") != nullptr;
       },
       [ad](GameSceneFixture& g) { ad(g).RewardPlayer2xDiamonds(AdResult::Finished); },
       [](const PrefsStore& s) {
         return Either(s.GetInt("Diamond") == 7, s.GetInt("Diamond") == 14);
       }},
      {"gift video", GameSceneFixture::NoVideos(), giftReady,
       [ad](GameSceneFixture& g) { ad(g).ReceiveGift(AdResult::Finished); }, gift},
  };
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.name);
    TempDir dir;
    const std::filesystem::path data = dir / "data";
    PrefsStore(data).SetInt("Diamond", 0);
    // Each run starts from the same file: the operation's old state.
    const std::filesystem::path file = data / PrefsStore::kFileName;
    int writes = 0;
    for (int killAt = 1; killAt < 100; ++killAt) {
      TempDir run;
      const std::filesystem::path copy = run / "data";
      std::filesystem::create_directories(copy);
      std::filesystem::copy_file(file, copy / PrefsStore::kFileName);
      const bool killed = RunKilledAt(op, copy, killAt);
      const Found found = op.found(PrefsStore(copy));
      if (!killed) {
        EXPECT_EQ(found, Found::New) << "finished";
        break;
      }
      writes = killAt;
      EXPECT_NE(found, Found::Half) << "killed after write " << killAt;
    }
    EXPECT_GT(writes, 0) << "no write was watched";
  }
}

}  // namespace
}  // namespace plk
