#include "engine/platform/app.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/resources/content.h"
#include "engine/store/record_files.h"
#include "engine/store/sqlite_store.h"

namespace engine {

struct App::Impl {
  AppDef def;
  Window window;
  Renderer renderer;
  std::unique_ptr<SqliteStore> store;
  std::unique_ptr<DiskRecordFiles> files;
  std::unique_ptr<Content> content;
  AudioSystem audio;
  AudioDevice audioDevice;  // declared after the system: closes (stops the callback) first
  std::unique_ptr<Runtime> runtime;
  bool overlay = false;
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

std::string Overlay(double frameMs, int steps, const RenderStats& s) {
  char world[96];
  if (s.worldScale < 0.999f)
    std::snprintf(world, sizeof world, "world at %d%% resolution%s, text full", static_cast<int>(std::lround(s.worldScale * 100)),
                  s.softwareGl ? " (software GL)" : "");
  else
    std::snprintf(world, sizeof world, "world at full resolution%s", s.softwareGl ? " (software GL)" : "");
  char text[320];
  std::snprintf(text, sizeof text, "frame %.1f ms\nphysics steps %d\ndraw calls %d\ntriangles %llu\nmeshes %d, %d off screen\n%s",
                frameMs, steps, s.drawCalls, static_cast<unsigned long long>(s.triangles), s.meshes, s.culled, world);
  return text;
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

int App::Run() {
  Impl& a = *impl_;
  const PlatformOptions& o = a.def.options;
  const bool fixedFrames = o.frames > 0;

  // One copy of the game per save; a second one plays on without keeping progress (Notice()).
  a.store = std::make_unique<SqliteStore>(SqliteStore::DefaultPath(), /*lockFolder=*/true);
  if (a.store->InUse() || a.store->NewerFormat()) Log::Warning("saved state: " + a.store->Notice());
  a.content = std::make_unique<Content>(Content::DefaultRoot());
  // The game's own record files (best times, ghosts) live beside the save.
  a.files = std::make_unique<DiskRecordFiles>(SqliteStore::DefaultPath().parent_path());
  a.audio.Load(*a.content);
  // A fixed run (screenshots) is looked at, not listened to.
  if (!fixedFrames) a.audioDevice.Open(a.audio);
  a.runtime = std::make_unique<Runtime>(Runtime::Def{.store = a.store.get(),
                                                     .content = a.content.get(),
                                                     .files = a.files.get(),
                                                     .seed = o.seed.value_or(EntropySeed()),
                                                     .audio = &a.audio});

  WindowDef wd;
  wd.title = a.def.title;
  wd.width = o.windowWidth;
  wd.height = o.windowHeight;
  wd.fullscreen = o.fullscreen;
  // A fixed run only needs its frames, not the display's pace.
  wd.vsync = !fixedFrames;
  // A machine found drawing in software before opens without multisampling straight away, instead
  // of making a multisampled context only to give it up (a good part of a second on such a machine).
  const std::filesystem::path softwareMark = CacheDirectory() / "software-gl";
  std::error_code ec;
  if (std::filesystem::exists(softwareMark, ec)) wd.samples = 0;
  if (std::string err = a.window.Open(wd); !err.empty()) {
    Log::Error("window: " + err);
    return 1;
  }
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
  a.renderer.SetCacheDirectory(CacheDirectory());
  if (std::string err = a.renderer.Init(a.window.IsEs(), *a.content); !err.empty()) {
    Log::Error("renderer: " + err);
    return 1;
  }
  a.renderer.SetWorldScale(o.worldScale);

  Runtime& rt = *a.runtime;
  rt.SetAssembly(a.def.assembly);
  rt.GetInput().SetScreenSize(glm::vec2(a.window.DrawableSize()));
  rt.LoadScene();

  using SteadyClock = std::chrono::steady_clock;
  auto last = SteadyClock::now();
  double frameMs = 0;
  int exitCode = 0;
  for (int frame = 1;; ++frame) {
    const auto begin = SteadyClock::now();
    const double real = fixedFrames ? 1.0 / 60.0 : std::chrono::duration<double>(begin - last).count();
    last = begin;

    Input& input = rt.GetInput();
    input.BeginFrame();
    WindowEvents events;
    a.window.PumpEvents(input, events);
    if (events.quit) break;
    if (events.toggleOverlay) a.overlay = !a.overlay;
    if (events.focusLost) a.audio.SetPaused(true);
    if (events.focusGained) a.audio.SetPaused(false);

    rt.Frame(real);
    const glm::ivec2 drawable = a.window.DrawableSize();
    a.renderer.Render(rt.GetScene(), drawable);
    const RenderStats stats = a.renderer.Stats();
    if (a.overlay) a.renderer.DrawOverlay(Overlay(frameMs, rt.StepsLastFrame(), stats), drawable);

    const bool last_frame = fixedFrames && frame >= o.frames;
    if (events.screenshot || (last_frame && !o.screenshotPath.empty())) {
      const std::filesystem::path path = events.screenshot ? ScreenshotPath() : std::filesystem::path(o.screenshotPath);
      if (std::string err = a.window.WriteScreenshot(path); !err.empty()) {
        Log::Error(err);
        if (!events.screenshot) exitCode = 1;
      } else {
        std::printf("screenshot %s: %dx%d, %d draw calls, %llu triangles, %d physics steps, %d meshes, %d particles, %d off screen, world at %.2f\n",
                    path.c_str(), drawable.x, drawable.y, stats.drawCalls,
                    static_cast<unsigned long long>(stats.triangles), rt.StepsLastFrame(), stats.meshes, stats.particles,
                    stats.culled, static_cast<double>(stats.worldScale));
        std::fflush(stdout);
      }
    }
    a.window.Swap();
    if (last_frame) break;

    if (!fixedFrames) {
      // vsync paces most displays; this keeps to the target where it does not (or runs faster).
      const int fps = rt.GetClock().TargetFrameRate();
      if (fps > 0) {
        const auto target = begin + std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / fps));
        const auto now = SteadyClock::now();
        if (now + std::chrono::milliseconds(1) < target) std::this_thread::sleep_until(target - std::chrono::microseconds(500));
      }
    }
    frameMs = std::chrono::duration<double, std::milli>(SteadyClock::now() - begin).count();
  }
  return exitCode;
}

}  // namespace engine
