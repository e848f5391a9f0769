#include "platform/web/WebStorage.h"

#include <emscripten.h>
#include <sqlite3.h>

namespace plk {
namespace {

EM_JS(void, plk_storage_mount, (const char* dir), {
  const path = UTF8ToString(dir);
  FS.mkdirTree(path);
  FS.mount(IDBFS, {}, path);
  Module.plkStorage = {ready : false, busy : false, again : false, syncs : 0};
  FS.syncfs(
      true, function(err) {
        if (err)
          console.error('plinkora: the progress kept by the browser could not be read: ' + err);
        Module.plkStorage.ready = true;
      });
});

EM_JS(int, plk_storage_ready, (), { return Module.plkStorage && Module.plkStorage.ready ? 1 : 0; });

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

// A sync copies every changed file whole: the log is folded into the database and emptied at
// each commit, so what is copied stays the size of the database instead of a log that grows by a
// page a commit up to SQLite's own checkpoint (this hook replaces that one).
int AfterCommit(void*, sqlite3* db, const char* name, int) {
  sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  WebStorage::Sync();
  return SQLITE_OK;
}

}  // namespace

void WebStorage::Mount(const std::string& dir) { plk_storage_mount(dir.c_str()); }

bool WebStorage::Ready() { return plk_storage_ready() != 0; }

void WebStorage::SyncAfterCommits(sqlite3* db) { sqlite3_wal_hook(db, AfterCommit, nullptr); }

void WebStorage::Sync() { plk_storage_sync(); }

}  // namespace plk
