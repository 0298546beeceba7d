/*
 * Finds out which device the GL context runs on and whether its name is that of a software
 * rasteriser. The name comes from GL_RENDERER, and in the browser also from a WebGL2 extension
 * asked through JavaScript; an unknown name is an empty string.
 */
#include "engine/render/gl_info.h"

#include <algorithm>
#include <cctype>
#include <epoxy/gl.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
namespace {
// The device behind a WebGL2 context: the unmasked renderer of WEBGL_debug_renderer_info. `scratch`
// asks a canvas of its own (the page's canvas keeps the attributes of its first context).
EM_JS(int, inkrace_webgl_device, (int scratch, char* out, int size), {
  var gl = null;
  try {
    if (scratch) {
      gl = document.createElement("canvas").getContext("webgl2");
    } else if (typeof GLctx !== "undefined") {
      gl = GLctx;
    }
  } catch (e) {
    gl = null;
  }
  if (!gl) return 0;
  var info = gl.getExtension("WEBGL_debug_renderer_info");
  var name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
  if (scratch) {
    // Browsers limit how many WebGL contexts are live, so the scratch one is given up at once
    // rather than at garbage collection.
    var lose = gl.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
  }
  if (typeof name !== "string" || name.length == 0) return 0;
  stringToUTF8(name, out, size);
  return 1;
});

std::string WebGlDevice(bool scratch) {
  // stringToUTF8 cuts a longer name to fit, terminator included.
  char name[256] = {};
  return inkrace_webgl_device(scratch ? 1 : 0, name, sizeof name) ? std::string(name) : std::string();
}
}  // namespace
#endif

bool IsSoftwareRenderer(std::string_view rendererName) {
  std::string lower(rendererName);
  // The lambda takes unsigned char because tolower is undefined for negative values. The names
  // below must stay lower case to match.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

std::string CurrentGlRenderer() {
  const GLubyte* s = glGetString(GL_RENDERER);
  std::string name = s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
#ifdef __EMSCRIPTEN__
  // "WebKit WebGL" with the device "llvmpipe" becomes "WebKit WebGL (llvmpipe)", which
  // IsSoftwareRenderer still recognises as it searches for substrings.
  if (std::string device = WebGlDevice(false); !device.empty() && device != name) name += " (" + device + ")";
#endif
  return name;
}

std::string BrowserGlRenderer() {
#ifdef __EMSCRIPTEN__
  return WebGlDevice(true);
#else
  return {};
#endif
}

}  // namespace engine
