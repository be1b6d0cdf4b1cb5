// Before the game starts: the user folder is mounted from the browser's storage (IndexedDB, through
// Emscripten's IDBFS) and read back, so the options and saves of the last visit are there at the first
// frame. Module.quarzelStorage says how that went: 'ok', or why the browser refused the storage (the game
// then runs, but every save says "konnte nicht speichern"). The content pack itself is loaded by the
// file packager's code into /data meanwhile.
Module['preRun'] = [].concat(Module['preRun'] || [], function() {
  function refused(error) {
    console.warn('Quarzel: the browser refuses to keep saved games:', error);
    var notice = document.getElementById('storage');
    if (notice) notice.hidden = false;
  }
  FS.mkdir('/user');
  FS.mount(IDBFS, {}, '/user');
  addRunDependency('quarzel-user-folder');
  try {
    FS.syncfs(true, function(error) {
      Module['quarzelStorage'] = error ? String(error) : 'ok';
      if (error) refused(error);
      removeRunDependency('quarzel-user-folder');
    });
  } catch (error) {
    Module['quarzelStorage'] = String(error);
    refused(error);
    removeRunDependency('quarzel-user-folder');
  }
});

// window.quarzel.dump() (index.html): the game's state as the headless runner's dump writes it.
Module['quarzelDump'] = function() {
  return UTF8ToString(_quarzel_web_dump());
};
