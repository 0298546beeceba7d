#include "engine/platform/web_page.h"

#ifdef __EMSCRIPTEN__
#include <algorithm>
#include <array>
#include <utility>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace engine {
namespace {

bool hidden = false;
bool resumed = false;
uint64_t syncedWrites = 0;
uint64_t lastWrites = 0;
double lastSync = -1e9;
bool firstFrame = false;
// Work time of the last frames, for inkrace_web_frame_ms (a ring; no allocation per frame).
std::array<double, 240> frameMs{};
size_t frameCount = 0;

constexpr double kSyncEvery = 1.0;  // seconds between syncs while the store keeps changing

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  const bool nowHidden = e->hidden != 0;
  if (nowHidden == hidden) return EM_FALSE;
  hidden = nowHidden;
  if (hidden) {
    // A hidden tab may be closed or killed without another word: this is the save's last chance.
    WebPage::Sync();
    emscripten_pause_main_loop();
    EM_ASM({
      const sdl = Module['SDL2'];
      if (sdl && sdl.audioContext && sdl.audioContext.state === 'running') sdl.audioContext.suspend();
    });
  } else {
    resumed = true;
    EM_ASM({
      const sdl = Module['SDL2'];
      if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
    });
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

}  // namespace

void WebPage::Install() {
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
  // pagehide also fires on reload and on leaving, where visibilitychange may not.
  EM_ASM({ window.addEventListener('pagehide', function() { Module['inkraceSync'](); }); });
}

bool WebPage::Hidden() { return hidden; }

bool WebPage::TakeResumed() { return std::exchange(resumed, false); }

void WebPage::NoteStore(uint64_t writes, double nowSeconds, bool sceneLoaded) {
  lastWrites = writes;
  const bool dirty = writes != syncedWrites;
  if (sceneLoaded || (dirty && nowSeconds - lastSync >= kSyncEvery)) {
    syncedWrites = writes;
    lastSync = nowSeconds;
    Sync();
  }
}

void WebPage::Sync() {
  syncedWrites = lastWrites;
  EM_ASM({ Module['inkraceSync'](); });
}

void WebPage::FirstFrameShown() {
  if (std::exchange(firstFrame, true)) return;
  EM_ASM({ console.log('web: first frame ' + performance.now().toFixed(0) + ' ms'); });
}

void WebPage::RecordFrame(double workMs) { frameMs[frameCount++ % frameMs.size()] = workMs; }

}  // namespace engine

/// The median work time of the last frames in milliseconds (0 before any), for the page's test.
extern "C" EMSCRIPTEN_KEEPALIVE double inkrace_web_frame_ms() {
  using engine::frameCount;
  using engine::frameMs;
  const size_t n = std::min(frameCount, frameMs.size());
  if (n == 0) return 0;
  std::array<double, 240> sorted = frameMs;
  // Only the filled part of the ring counts.
  std::nth_element(sorted.begin(), sorted.begin() + n / 2, sorted.begin() + n);
  return sorted[n / 2];
}

/// 1 while the store has writes that no sync has yet started to carry to IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE int inkrace_web_unsaved() { return engine::lastWrites != engine::syncedWrites; }

/// Frames run since the last reset (a hidden tab must run none).
extern "C" EMSCRIPTEN_KEEPALIVE double inkrace_web_frame_count() { return static_cast<double>(engine::frameCount); }

/// Forgets the recorded frames, so the next figures are of what follows (a race, say).
extern "C" EMSCRIPTEN_KEEPALIVE void inkrace_web_frame_reset() { engine::frameCount = 0; }

#else

namespace engine {

void WebPage::Install() {}
bool WebPage::Hidden() { return false; }
bool WebPage::TakeResumed() { return false; }
void WebPage::NoteStore(uint64_t, double, bool) {}
void WebPage::Sync() {}
void WebPage::FirstFrameShown() {}
void WebPage::RecordFrame(double) {}

}  // namespace engine

#endif
