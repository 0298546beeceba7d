#pragma once
// The browser build's side of the page (emscripten only; every call does nothing elsewhere).
//
// Owns the page hooks the app needs beyond SDL: the save folder's sync to IndexedDB, pausing while
// the tab is hidden, and a few figures the page's test reads. The save folder is an IDBFS mount
// that web_pre.js fills from IndexedDB before main runs (at $XDG_DATA_HOME/inkrace, XDG_DATA_HOME
// being /save there); WebPage writes it back:
//   - after a scene load (the store has just folded its journal),
//   - within a second of a write to the store, so a closed tab loses at most that second,
//   - when the page is hidden or left (pagehide), the last moment a phone's browser grants.
// One sync runs at a time; a sync asked for while one runs follows it.
#include <cstdint>

namespace engine {

class WebPage {
 public:
  /// Registers the page listeners (visibility, page hide). Call once, before the main loop.
  static void Install();
  /// True while the tab is hidden: the main loop is paused and audio suspended.
  static bool Hidden();
  /// True (once) when the tab came back after being hidden, so the clock must not count the gap.
  static bool TakeResumed();

  /// Notes that the store changed (`writes` is its write count) and syncs when due (`nowSeconds`
  /// is any monotonic clock). `sceneLoaded` forces a sync now.
  static void NoteStore(uint64_t writes, double nowSeconds, bool sceneLoaded);
  /// Starts writing the save folder back to IndexedDB.
  static void Sync();

  /// Logs "web: first frame N ms" (time since the page's navigation started) once.
  static void FirstFrameShown();
  /// Records the time one frame's work took (input, game, drawing), for the page's figures.
  static void RecordFrame(double workMs);
};

}  // namespace engine
