#pragma once
#include <string>

struct sqlite3;

namespace plk {

// Files the browser keeps: a folder mounted on emscripten's IDBFS lives in memory and is copied
// to the page's IndexedDB by a sync. The stores live in that folder, and each commit asks for a
// sync, so a tab closed at any moment loses at most the last write.
class WebStorage {
 public:
  // The folder is /data, mounted by the page's script before main (web/storage.js), which starts
  // loading what an earlier visit kept. Calls `loaded` once that has finished, at once if it has
  // (also when it failed: the game then starts afresh, with one line on the console).
  static void WhenLoaded(void (*loaded)());

  // Syncs after every commit on `db` (a WAL-mode connection), its log checkpointed and emptied
  // first once it has grown past a few pages.
  static void SyncAfterCommits(sqlite3* db);
  // Copies the folder to IndexedDB; one asked for while another runs follows it. A failure is
  // reported on the console.
  static void Sync();
};

}  // namespace plk
