// The game window. Until the game's own scene exists, the window shows the renderer's demo.
#include <cstdio>

#include "engine/platform/app.h"
#include "engine/platform/platform_options.h"
#include "engine/render/demo_scene.h"

int main(int argc, char** argv) {
  auto options = engine::ParsePlatformOptions(argc, argv);
  if (!options) {
    std::fprintf(stderr, "inkrace: %s\n%s", options.error.c_str(), engine::PlatformUsage("inkrace").c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(engine::PlatformUsage("inkrace").c_str(), stdout);
    return 0;
  }
  engine::AppDef def;
  def.options = *options;
  def.assembly = [](engine::Scene& scene) { engine::AssembleDemoScene(scene); };
  engine::App app(std::move(def));
  return app.Run();
}
