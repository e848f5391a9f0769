#include "platform/web/WebStorage.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace plk {
namespace {

using Loaded = void (*)();

// web/storage.js mounted the folder and began reading it before main.
EM_JS(void, plk_storage_when_loaded, (Loaded loaded), {
  const s = Module.plkStorage;
  if (s.ready)
    wasmTable.get(loaded)();
  else
    s.loaded = function() { wasmTable.get(loaded)(); };
});

// One sync at a time: IDBFS compares the folder with the database, and two at once could store
// an older copy last.
EM_JS(void, plk_storage_sync, (), {
  const s = Module.plkStorage;
  if (!s || !s.ready) return;
  if (s.busy) {
    s.again = true;
    return;
  }
  s.busy = true;
  const run = function() {
    FS.syncfs(
        false, function(err) {
          if (err)
            console.error('plinkora: progress not kept by the browser: ' + err);
          else
            s.syncs++;
          if (s.again) {
            s.again = false;
            run();
          } else {
            s.busy = false;
          }
        });
  };
  run();
});

// A sync copies every changed file whole, the log too: it is folded into the database and
// emptied once it holds this many pages (64 KiB), so a sync never copies more, where SQLite's own
// checkpoint (this hook replaces it) would let the log grow to 4 MiB. Not at every commit: the
// stores' opening makes a commit of each statement.
constexpr int kCheckpointPages = 16;

int AfterCommit(void*, sqlite3* db, const char* name, int pages) {
  if (pages >= kCheckpointPages)
    sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  WebStorage::Sync();
  return SQLITE_OK;
}

}  // namespace

void WebStorage::WhenLoaded(void (*loaded)()) { plk_storage_when_loaded(loaded); }

void WebStorage::SyncAfterCommits(sqlite3* db) { sqlite3_wal_hook(db, AfterCommit, nullptr); }

void WebStorage::Sync() { plk_storage_sync(); }

}  // namespace plk
