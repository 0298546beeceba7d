#pragma once
// What the GL context runs on. A software rasteriser (Mesa's llvmpipe on a machine without a GPU,
// a browser's fallback) pays for every pixel on the CPU, so the window and the renderer spend
// fewer of them there: no multisampling, and the world drawn at a lower resolution.
#include <string>
#include <string_view>

namespace engine {

/// True when a GL_RENDERER string names a software rasteriser.
bool IsSoftwareRenderer(std::string_view rendererName);
/// GL_RENDERER of the current context ("" without one). In the browser GL_RENDERER is WebGL's
/// masked name ("WebKit WebGL"); the device's own name follows it when the browser tells it.
std::string CurrentGlRenderer();
/// The browser's WebGL2 device name, read on a scratch canvas before the window makes its context,
/// so that a software device (SwiftShader) never gets a multisampled one ("" on the desktop, or
/// when the browser does not tell).
std::string BrowserGlRenderer();

}  // namespace engine
