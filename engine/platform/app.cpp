#include "engine/platform/app.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/start_trace.h"
#include "engine/input/input_queue.h"
#include "engine/platform/web_page.h"
#include "engine/platform/window.h"
#include "engine/platform/write_counting_store.h"
#include "engine/render/renderer.h"
#include "engine/resources/content.h"
#include "engine/store/record_files.h"
#include "engine/store/sqlite_store.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

using SteadyClock = std::chrono::steady_clock;

#ifdef __EMSCRIPTEN__
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif

struct App::Impl {
  AppDef def;
  Window window;
  Renderer renderer;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<DiskRecordFiles> files;
  std::unique_ptr<Content> content;
  std::unique_ptr<WriteCountingStore> countingStore;
  AudioSystem audio;
  AudioDevice audioDevice;  // declared after the system: closes (stops the callback) first
  std::unique_ptr<Runtime> runtime;
  InputQueue pending;  // the window's events, until the logic frame they come before
  bool overlay = false;
  SteadyClock::time_point last;
  SteadyClock::time_point nextDraw;  // when the paced loop's next drawn frame is due
  double frameMs = 0;
  int frame = 0;
  bool shownOnce = false;
  int exitCode = 0;
  uint64_t reloadsSynced = 0;

  bool Frame();
};

App::App(AppDef def) : impl_(std::make_unique<Impl>()) { impl_->def = std::move(def); }
App::~App() = default;

std::filesystem::path App::CacheDirectory() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "inkrace";
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".cache" / "inkrace";
  return DataDirectory() / "cache";
}

std::filesystem::path App::DataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "inkrace";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "inkrace";
  return std::filesystem::path("inkrace");
}

namespace {

std::string Overlay(double frameMs, int logicFrames, int steps, const RenderStats& s) {
  // What of the frame before was shown again (software GL): all of it, all but a few areas, or the world.
  char kept[48] = "";
  if (s.frameKept)
    std::snprintf(kept, sizeof kept, "; frame kept");
  else if (s.patchedAreas > 0)
    std::snprintf(kept, sizeof kept, "; frame kept but for %d area%s", s.patchedAreas, s.patchedAreas == 1 ? "" : "s");
  else if (s.worldKept)
    std::snprintf(kept, sizeof kept, "; world kept");
  char world[128];
  if (s.worldScale < 0.999f)
    std::snprintf(world, sizeof world, "world at %d%% resolution%s, text full%s",
                  static_cast<int>(std::lround(s.worldScale * 100)), s.softwareGl ? " (software GL)" : "", kept);
  else
    std::snprintf(world, sizeof world, "world at full resolution%s%s", s.softwareGl ? " (software GL)" : "", kept);
  char text[320];
  std::snprintf(text, sizeof text,
                "frame %.1f ms (%.0f fps)\nlogic frames %d, physics steps %d\ndraw calls %d\ntriangles %llu\nmeshes %d, %d off screen\n%s",
                frameMs, frameMs > 0 ? 1000.0 / frameMs : 0.0, logicFrames, steps, s.drawCalls, static_cast<unsigned long long>(s.triangles), s.meshes, s.culled, world);
  return text;
}

// How malloc hands out and gives back memory, set once before any thread starts. The software GL
// driver makes and frees a few MiB of blocks at its draws every frame (one of about 1 MiB, many of
// 64 KiB). By default malloc maps a block of 128 KiB or more from the system, raising that size
// to the largest such block freed so far, and gives the heap's top back past twice that: whether
// the driver's blocks came back as fresh pages every frame (10,000 page faults a second, 7% more
// CPU on the menu) was up to which blocks happened to be freed first. Fixed, blocks under 4 MiB
// come from the heap and stay in it while less than 8 MiB is free at its top. One arena for every
// thread: the game's few threads allocate little, and an arena of each one's own held memory
// apart (0.6 MiB of the menu's resident size).
void SetUpMalloc() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
#endif
}

std::filesystem::path ScreenshotPath() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char name[64];
  std::strftime(name, sizeof name, "screenshot-%Y%m%d-%H%M%S.png", &local);
  return App::DataDirectory() / name;
}

}  // namespace

// One drawn frame of the loop: input, the logic frames now due, drawing, the screenshot when due.
// False when the app should stop (quit asked, or the fixed frame count reached).
bool App::Impl::Frame() {
  const PlatformOptions& o = def.options;
  const bool fixedFrames = o.frames > 0;
  const auto begin = SteadyClock::now();
  // A tab that was hidden comes back without the hidden time counted as one long frame.
  if (WebPage::TakeResumed()) last = begin;
  const double fixedFrame = o.fps > 0 ? 1.0 / o.fps : Clock::kLogicFrame;
  const double real = fixedFrames ? fixedFrame : std::chrono::duration<double>(begin - last).count();
  last = begin;
  ++frame;

  Runtime& rt = *runtime;
  Input& input = rt.GetInput();
  const double now = std::chrono::duration<double>(begin.time_since_epoch()).count();
  WindowEvents events;
  window.PumpEvents(input, pending, now, events);
  if (events.quit) return false;
  if (events.toggleOverlay) overlay = !overlay;
  if (events.focusLost) audio.SetPaused(true);
  if (events.focusGained) audio.SetPaused(false);

  // The game runs whole logic frames of real time, each with the events from before the moment
  // it came due (later ones wait for the next), so a finger's path is sampled at the logic rate
  // and a slow or fast display plays the same game.
  const int logicFrames = rt.GetClock().TakeLogicFrames(real);
  int steps = 0;
  for (int i = 0; i < logicFrames; ++i) {
    input.BeginFrame();
    pending.FeedUntil(rt.GetClock().LogicFrameDue(now, i, logicFrames), input);
    rt.Frame(Clock::kLogicFrame);
    steps += rt.StepsLastFrame();
  }

  const bool lastFrame = fixedFrames && frame >= o.frames;
  const bool wantShot = events.screenshot || (lastFrame && !o.screenshotPath.empty());
  if (logicFrames == 0 && !wantShot) {
    // Nothing moved since the last picture, which stays on screen: no draw, no swap. Outside the
    // browser (whose animation frames pace the loop) wait for the next logic frame.
    if (lastFrame) return false;
    if (!fixedFrames && !kBrowser)
      std::this_thread::sleep_for(std::chrono::duration<double>(rt.GetClock().UntilNextLogicFrame()));
    return true;
  }

  const glm::ivec2 drawable = window.DrawableSize();
  renderer.Render(rt.GetScene(), drawable);
  const RenderStats stats = renderer.Stats();
  if (overlay) renderer.DrawOverlay(Overlay(frameMs, logicFrames, steps, stats), drawable);

  if (wantShot) {
    const std::filesystem::path path = events.screenshot ? ScreenshotPath() : std::filesystem::path(o.screenshotPath);
    if (std::string err = window.WriteScreenshot(path); !err.empty()) {
      Log::Error(err);
      if (!events.screenshot) exitCode = 1;
    } else {
      std::printf("screenshot %s: %dx%d, %d draw calls, %llu triangles, %d physics steps, %d meshes, %d particles, %d off screen, world at %.2f%s\n",
                  path.c_str(), drawable.x, drawable.y, stats.drawCalls,
                  static_cast<unsigned long long>(stats.triangles), steps, stats.meshes, stats.particles,
                  stats.culled, static_cast<double>(stats.worldScale),
                  stats.frameKept ? ", frame kept" : stats.patchedAreas > 0 ? ", frame kept but for some areas" : "");
      std::fflush(stdout);
    }
  }
  const bool firstShown = !shownOnce;
  if (firstShown) StartTrace::Mark("first frame drawn");
  window.Swap();
  if (firstShown) {
    shownOnce = true;
    StartTrace::Mark("first frame shown");
    // The sound device opens once the first picture is up (finding one took a good part of the
    // time to it); what the scene asked to play by then starts as it opens. A fixed run
    // (screenshots) is looked at, not listened to.
    if (!fixedFrames) {
      audioDevice.Open(audio);
      StartTrace::Mark("audio device");
    }
  }
  const double workMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - begin).count();
  WebPage::RecordFrame(workMs);
  WebPage::FirstFrameShown();
  // The browser keeps the save in IndexedDB: after a scene load, and soon after the store changed.
  const bool loaded = rt.ReloadCount() != reloadsSynced;
  reloadsSynced = rt.ReloadCount();
  WebPage::NoteStore(countingStore->Writes(), now, loaded);
  if (lastFrame) return false;

  if (!fixedFrames && !kBrowser) {
    // vsync paces most displays; this keeps to the target where it does not (or runs faster).
    // The deadlines run on from each other rather than from this frame's start, so the frames
    // average exactly 1/fps and the logic frames keep to the wall clock. A loop that fell behind
    // starts afresh instead of racing to catch up. In the browser the page's animation frames
    // pace the loop.
    const int fps = o.fps > 0 ? o.fps : rt.GetClock().TargetFrameRate();
    if (fps > 0) {
      const auto period = std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
      const auto after = SteadyClock::now();
      nextDraw = nextDraw + period < after ? after : nextDraw + period;
      if (after < nextDraw) std::this_thread::sleep_until(nextDraw);
    }
  }
  frameMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - begin).count();
  return true;
}

int App::Run() {
  Impl& a = *impl_;
  const PlatformOptions& o = a.def.options;
  const bool fixedFrames = o.frames > 0;
  SetUpMalloc();
  StartTrace::Mark("main");

  // What needs no window is read while the window opens (SDL, the X server and the GL driver take
  // most of a launch's first fifth of a second): the save, the sounds and the font. Nothing else
  // touches these until the join below.
  const auto prepare = [&a] {
    // One copy of the game per save; a second one plays on without keeping progress (Notice()).
    // In the browser the folder is the tab's own copy of IndexedDB, so a lock file there would lock
    // nothing: no lock (a second tab's save overwrites the first's at its next sync).
    a.store = std::make_unique<SqliteStore>(SqliteStore::DefaultPath(), /*lockFolder=*/!kBrowser);
    if (a.store->InUse() || a.store->NewerFormat()) Log::Warning("saved state: " + a.store->Notice());
    StartTrace::Mark("store open");
    a.countingStore = std::make_unique<WriteCountingStore>(*a.store);
    a.content = std::make_unique<Content>(Content::DefaultRoot());
    // The game's own record files (best times, ghosts) live beside the save.
    a.files = std::make_unique<DiskRecordFiles>(SqliteStore::DefaultPath().parent_path());
    a.audio.Load(*a.content);
    StartTrace::Mark("audio load");
    a.renderer.SetCacheDirectory(CacheDirectory());
    a.renderer.LoadFont();
  };
#ifdef __EMSCRIPTEN__
  prepare();  // one thread in the browser
#else
  std::jthread preparing(prepare);  // joined below, or when an early return leaves
#endif

  WindowDef wd;
  wd.title = a.def.title;
  wd.width = o.windowWidth;
  wd.height = o.windowHeight;
  wd.fullscreen = o.fullscreen;
  // A fixed run only needs its frames, not the display's pace.
  wd.vsync = !fixedFrames;
  // A machine found drawing in software before opens without multisampling and depth buffer
  // straight away, instead of making a context only to give it up (a good part of a second, and
  // driver memory that stays, on such a machine).
  const std::filesystem::path softwareMark = CacheDirectory() / "software-gl";
  std::error_code ec;
  wd.softwareLikely = std::filesystem::exists(softwareMark, ec);
  if (std::string err = a.window.Open(wd); !err.empty()) {
    Log::Error("window: " + err);
    return 1;
  }
  StartTrace::Mark("window open");
  if (a.window.IsSoftware() != std::filesystem::exists(softwareMark, ec)) {
    if (a.window.IsSoftware()) {
      std::filesystem::create_directories(softwareMark.parent_path(), ec);
      std::FILE* f = std::fopen(softwareMark.c_str(), "w");
      if (f) std::fclose(f);
    } else {
      std::filesystem::remove(softwareMark, ec);  // a GPU now: multisampling again from the next start
    }
  }
  Log::Info("window: " + a.window.GlDescription());
#ifndef __EMSCRIPTEN__
  preparing.join();
  StartTrace::Mark("prepared");
#endif
  a.runtime = std::make_unique<Runtime>(Runtime::Def{.store = a.countingStore.get(),
                                                     .content = a.content.get(),
                                                     .files = a.files.get(),
                                                     .seed = o.seed.value_or(EntropySeed()),
                                                     .audio = &a.audio});
  if (std::string err = a.renderer.Init(a.window.IsEs(), *a.content); !err.empty()) {
    Log::Error("renderer: " + err);
    return 1;
  }
  StartTrace::Mark("renderer init");
  a.renderer.SetWorldScale(o.worldScale);

  Runtime& rt = *a.runtime;
  rt.SetAssembly(a.def.assembly);
  rt.GetInput().SetScreenSize(glm::vec2(a.window.DrawableSize()));
  rt.LoadScene();
  StartTrace::Mark("scene load");
  // One logic frame already owed: the first pass of the loop runs it and draws at once, instead of
  // finding none due yet and sleeping most of a frame before the first picture.
  a.last = SteadyClock::now() - std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(Clock::kLogicFrame));

#ifdef __EMSCRIPTEN__
  // The browser calls the frame from its animation frames; this never returns to main, which
  // keeps the app (on main's stack) alive for as long as the page is open.
  WebPage::Install();
  emscripten_set_main_loop_arg(
      [](void* app) {
        if (!static_cast<Impl*>(app)->Frame()) emscripten_cancel_main_loop();
      },
      &a, 0, true);
#else
  while (a.Frame()) {
  }
#endif
  return a.exitCode;
}

}  // namespace engine
