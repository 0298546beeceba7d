#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where desktop GL
// is missing), its event pump queueing engine::Input's events, and back-buffer screenshots.
//
// Input goes in drawable pixels (high-DPI screens report more pixels than points), origin at the
// bottom-left, y up. Mouse and touch both drive the primary pointer: the first finger down owns it
// until it lifts; mouse events SDL makes up from touches are ignored so a tap never counts twice.
// SDL and GL types stay inside the .cpp.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class Input;
class InputQueue;

struct WindowDef {
  std::string title = "InkRace";
  /// Size in screen points; the drawable may be larger on high-DPI screens.
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool resizable = true;
  /// Wait for the display's refresh on every swap.
  bool vsync = true;
  /// Multisampling of the back buffer (0 = none); dropped when the driver refuses it and on a
  /// software rasteriser. There the window also comes without a depth and stencil buffer (unless
  /// the driver refuses that): the renderer then draws the world into a buffer of its own.
  int samples = 4;
  /// An earlier start found a software rasteriser here: the window without multisampling and
  /// without a depth buffer is tried first, so the usual one is not made only to be given up. A GPU
  /// found instead gives that one up for the usual kinds.
  bool softwareLikely = false;
};

/// One kind of GL context Window::Open may make.
struct ContextAttempt {
  bool es = false;   ///< OpenGL ES 3.0 rather than desktop 3.3 core
  int samples = 0;   ///< multisampling
  bool depth = true; ///< a depth and stencil buffer with the window
  bool operator==(const ContextAttempt&) const = default;
};

/// The order Window::Open tries contexts in: desktop GL before ES (where offered), multisampled
/// (when asked) before not. A context made on a software rasteriser is given up for one without
/// multisampling and without a depth buffer, once; if that one cannot be made, the one with a
/// depth buffer is kept. With `softwareLikely` each kind starts with the one without either, which
/// only a software rasteriser keeps.
class ContextPlan {
 public:
  ContextPlan(int samples, bool desktop, bool softwareLikely = false);
  /// The next context to try; none when every kind failed.
  std::optional<ContextAttempt> Next();
  /// The context of the last Next was made, on a software rasteriser or not: true to keep it,
  /// false to give it up for the next.
  bool Keep(bool software);

 private:
  std::vector<ContextAttempt> queue_;
  size_t at_ = 0;
  bool bareTried_[2] = {false, false};  // one without depth was queued, desktop GL and ES
};

/// What the pump saw this frame that belongs to the platform rather than the game.
struct WindowEvents {
  bool quit = false;
  bool screenshot = false;     ///< F12
  bool toggleOverlay = false;  ///< F3
  bool resized = false;
  bool focusLost = false;    ///< focus lost, minimised or sent to the background
  bool focusGained = false;  ///< focus back, restored or back in the foreground
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and its GL context. Empty string on success, else what failed.
  std::string Open(const WindowDef& def);
  bool IsOpen() const;

  /// Size of the GL drawable in pixels.
  glm::ivec2 DrawableSize() const;
  /// True when the context is OpenGL ES (shaders then start with "#version 300 es").
  bool IsEs() const { return es_; }
  /// True when the context runs on a software rasteriser (Mesa's llvmpipe and the like).
  bool IsSoftware() const { return software_; }
  /// The GL_VERSION and GL_RENDERER strings, for the log.
  std::string GlDescription() const;
  void SetVsync(bool on);

  /// Drains SDL's queue: pointer, key and text events go to `queue`, each stamped with when it
  /// happened on the caller's clock (`nowSeconds` is that clock now), for the logic frames to take
  /// in turn; platform keys go to `events`. Sets `input`'s screen size, and starts or stops text
  /// input as its text focus asks.
  void PumpEvents(Input& input, InputQueue& queue, double nowSeconds, WindowEvents& events);
  /// Shows the frame.
  void Swap();

  /// Reads the back buffer (call before Swap) and writes it as a PNG. Empty string on success.
  std::string WriteScreenshot(const std::filesystem::path& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool es_ = false;
  bool software_ = false;
};

}  // namespace engine
