// The game window: the level scene, or the renderer's demo with --demo.
#include <cstdio>

#include "engine/platform/app.h"
#include "engine/platform/platform_options.h"
#include "engine/render/demo_scene.h"
#include "app/inkrace/dev_options.h"
#include "game/scene/level_scene.h"

int main(int argc, char** argv) {
  auto dev = inkrace_app::TakeDevOptions(argc, argv);
  if (!dev.error.empty()) {
    std::fprintf(stderr, "inkrace: %s\n%s", dev.error.c_str(), inkrace_app::DevUsage().c_str());
    return 2;
  }
  auto options = engine::ParsePlatformOptions(dev.rest);
  if (!options) {
    std::fprintf(stderr, "inkrace: %s\n%s", options.error.c_str(), engine::PlatformUsage("inkrace").c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(engine::PlatformUsage("inkrace").c_str(), stdout);
    std::fputs(inkrace_app::DevUsage().c_str(), stdout);
    return 0;
  }
  engine::AppDef def;
  def.options = *options;
  if (options->demo) {
    def.assembly = [](engine::Scene& scene) { engine::AssembleDemoScene(scene); };
  } else {
    // The development options act on the first scene only; reloads are the game's own. The
    // watch alone goes on telling a driving script what every later scene shows.
    def.assembly = [devOptions = dev.options](engine::Scene& scene) mutable {
      inkrace_app::ApplyDevOptions(scene, devOptions);
      AssembleLevelScene(scene);
      const bool watch = devOptions.watch;
      devOptions = {};
      devOptions.watch = watch;
    };
  }
  engine::App app(std::move(def));
  return app.Run();
}
