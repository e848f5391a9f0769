#include "app/ProgressStore.h"

#include <climits>

#include "platform/store/PrefsStore.h"

namespace plk {
namespace {

struct CounterRange {
  const char* key;
  int min;
  int max;
};

// A level of 0 is a fresh install's (the level manager sets the first level). "Equip" is left as
// stored: the skins read a value that names no shape as the circle and write the circle back,
// where a range would turn 16 or 99 into the last shape, which the player may not own.
constexpr CounterRange kRanges[] = {
    {"Diamond", 0, INT_MAX},
    {"Level", 0, INT_MAX},
    {"TotalHits", 0, INT_MAX},
    {"LocalHighScore", 0, INT_MAX},
    {"TimesGamePlayed", 0, INT_MAX},
    {"TotalTimesGamePlayed", 0, INT_MAX},
    {"TimesToShowGameRated", 0, INT_MAX},
};

}  // namespace

std::unique_ptr<PrefsStore> OpenProgressStore(const std::filesystem::path& dataDir) {
  auto store = std::make_unique<PrefsStore>(dataDir);
  for (const CounterRange& r : kRanges) store->KeepInRange(r.key, r.min, r.max);
  return store;
}

}  // namespace plk
