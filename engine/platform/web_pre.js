// Runs in the page before main: the save folder on IndexedDB, and the page's side of its sync.
// The store lives at $XDG_DATA_HOME/inkrace/save.db (engine/store), here /save/inkrace/save.db.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  ENV['XDG_DATA_HOME'] = '/save';
  FS.mkdir('/save');
  FS.mkdir('/save/inkrace');
  FS.mount(IDBFS, {}, '/save/inkrace');
  // main waits until the saved files are back in the folder.
  addRunDependency('inkrace-save');
  FS.syncfs(true, function(err) {
    if (err) console.log('web: the save could not be read from IndexedDB (' + err + '); starting afresh');
    removeRunDependency('inkrace-save');
  });
});

// One sync at a time; one asked for meanwhile runs after it. inkraceSaves counts finished syncs
// (the page's test waits on it before reloading).
Module['inkraceSaves'] = 0;
(function() {
  var running = false, again = false;
  // True while a sync runs or waits to run.
  Module['inkraceSyncing'] = function() { return running || again; };
  Module['inkraceSync'] = function() {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function(err) {
      running = false;
      if (err) console.log('web: the save could not be written to IndexedDB (' + err + ')');
      else Module['inkraceSaves']++;
      if (again) { again = false; Module['inkraceSync'](); }
    });
  };
})();
