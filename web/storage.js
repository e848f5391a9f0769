// Appended to the game's script (--post-js): the progress the page's IndexedDB kept is read as
// soon as the script has run, while the wasm is still downloading and compiling, rather than from
// main (reading takes a few turns of the page's thread, which main would hold). The folder is
// kDataDir of app/web/WebMain.cpp; WebStorage (platform/web) syncs it and hears when it is read.
(function() {
  const dir = '/data';
  FS.mkdirTree(dir);
  FS.mount(IDBFS, {}, dir);
  const storage = Module.plkStorage = {ready: false, loaded: null, busy: false, again: false, syncs: 0};
  FS.syncfs(true, (err) => {
    if (err) console.error(`plinkora: the progress kept by the browser could not be read: ${err}`);
    storage.ready = true;
    if (storage.loaded) storage.loaded();
  });
})();
