#pragma once
// What the GL context runs on. A software rasteriser (Mesa's llvmpipe on a machine without a GPU,
// a browser's fallback) pays for every pixel on the CPU, so the window and the renderer spend
// fewer of them there: no multisampling, and the world drawn at a lower resolution.
#include <string>
#include <string_view>

namespace engine {

/// True when a GL_RENDERER string names a software rasteriser.
bool IsSoftwareRenderer(std::string_view rendererName);
/// GL_RENDERER of the current context ("" without one).
std::string CurrentGlRenderer();

}  // namespace engine
