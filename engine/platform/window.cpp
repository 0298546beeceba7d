#include "engine/platform/window.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/log.h"
#include "engine/core/start_trace.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/platform/sdl_keys.h"
#include "engine/render/gl_info.h"

namespace engine {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdlStarted = false;
  bool textInputOn = false;
  SDL_FingerID finger = 0;  // the finger that owns the pointer
  bool fingerDown = false;
  bool mouseDown = false;
};

ContextPlan::ContextPlan(int samples, bool desktop, bool softwareLikely) {
  for (bool es : {false, true}) {
    if (!es && !desktop) continue;
    if (softwareLikely) {
      queue_.push_back({es, 0, false});
      bareTried_[es] = true;
    }
    if (samples > 0) queue_.push_back({es, samples, true});
    queue_.push_back({es, 0, true});
  }
}

std::optional<ContextAttempt> ContextPlan::Next() {
  if (at_ >= queue_.size()) return std::nullopt;
  return queue_[at_++];
}

bool ContextPlan::Keep(bool software) {
  const ContextAttempt a = queue_[at_ - 1];
  // A software rasteriser pays for every sample on the CPU: 4x multisampling doubled a race
  // frame's cost there. And it fills plain textured and flat rectangles (the world's stretch and
  // soften, the interface's plain colours) on a much faster path of its own, but only into a
  // framebuffer without a depth or stencil buffer: the renderer then draws the world into a buffer
  // of its own and the canvas paints in order. So the same kind of context is made again without
  // either, once; the attempt after it (a depth buffer again) stays the fallback if that fails.
  // One without a depth buffer tried first (software expected) is a GPU's only by mistake.
  if (!a.depth) return software;
  const bool bare = a.depth && !bareTried_[a.es];
  if (!software || (a.samples == 0 && !bare)) return true;
  if (bare) {
    queue_.insert(queue_.begin() + static_cast<ptrdiff_t>(at_), {a.es, 0, false});
    bareTried_[a.es] = true;
  }
  return false;
}

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() {
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
#if defined(__SANITIZE_ADDRESS__)
  // The leak check runs now, while the display driver is still loaded: once SDL_Quit unloads it
  // its frames have no name, and a suppression (tests/lsan.supp) can no longer match them.
  if (impl_->sdlStarted) __lsan_do_leak_check();
#endif
  if (impl_->sdlStarted) SDL_Quit();
}

bool Window::IsOpen() const { return impl_->window && impl_->context; }

std::string Window::Open(const WindowDef& def) {
  // A tap must not also arrive as a mouse click; the pump reads touches itself.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
#ifndef __EMSCRIPTEN__
  // Mesa's software rasteriser starts a thread per core. On a phone-sized window the hand-offs
  // between them cost more CPU than they save: a race frame took 38 ms of CPU with 15 threads and
  // 30 with 4; now that most of the window goes the rasteriser's fast path, 2 threads hold 60
  // frames a second in a race at 19 ms a frame where 3 took 24 and 4 took 23. Only that rasteriser
  // reads the variable, and a value set by whoever started the game is kept.
  setenv("LP_NUM_THREADS", "2", /*overwrite=*/0);
#endif
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::string("SDL: ") + SDL_GetError();
  impl_->sdlStarted = true;
  StartTrace::Mark("window: SDL video");

  // Hidden until its context is kept: a window given up for another attempt is never shown (and
  // never found by a script looking for the visible window).
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Fullscreen is a request to the window manager; with none (a bare X server, a kiosk) nobody
  // answers it and the window kept its windowed size while SDL reported, and the game laid out
  // for, the whole screen. Made at the screen's size from the start it covers the screen either way.
  int width = def.width, height = def.height;
  if (SDL_DisplayMode mode; def.fullscreen && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    width = mode.w;
    height = mode.h;
  }

  int samples = def.samples;
#ifdef __EMSCRIPTEN__
  // A page's canvas keeps the attributes of its first context, so a software device is found on a
  // scratch canvas before the window makes one, not by giving a multisampled context up.
  if (const std::string device = BrowserGlRenderer(); samples > 0 && IsSoftwareRenderer(device)) {
    Log::Info("window: software WebGL (" + device + "), multisampling off");
    samples = 0;
  }
  // The browser offers WebGL2 only, which is OpenGL ES 3.0.
  ContextPlan plan(samples, /*desktop=*/false);
#else
  ContextPlan plan(samples, /*desktop=*/true, def.softwareLikely);
#endif
  std::string lastError;
  while (const std::optional<ContextAttempt> next = plan.Next()) {
    const ContextAttempt a = *next;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth ? 24 : 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.depth ? 8 : 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, a.samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, a.samples);
    impl_->window =
        SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!impl_->window) {
      lastError = SDL_GetError();
      continue;
    }
    StartTrace::Mark("window: created");
    impl_->context = SDL_GL_CreateContext(impl_->window);
    StartTrace::Mark("window: GL context");
    if (impl_->context) {
      const bool software = IsSoftwareRenderer(CurrentGlRenderer());
      if (plan.Keep(software)) {
        es_ = a.es;
        software_ = software;
        break;
      }
      Log::Info(a.depth ? "window: software GL, made again without multisampling and depth buffer"
                        : "window: not software GL after all, made again with a depth buffer");
      SDL_GL_DeleteContext(impl_->context);
      impl_->context = nullptr;
      SDL_DestroyWindow(impl_->window);
      impl_->window = nullptr;
      continue;
    }
    lastError = SDL_GetError();
    SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
  }
  if (!impl_->context) return "no OpenGL 3.3 core or ES 3.0 context: " + lastError;
  SDL_GL_MakeCurrent(impl_->window, impl_->context);
  SDL_ShowWindow(impl_->window);
  StartTrace::Mark("window: shown");
  SetVsync(def.vsync);
  // SDL turns text input on at start on desktops; the game asks for it only when a field has focus.
  SDL_StopTextInput();
  impl_->textInputOn = false;
  return {};
}

void Window::SetVsync(bool on) {
  // Under GLX the call reports -1 even when it took effect, so its answer is not trusted; the main
  // loop paces itself to the target frame rate either way.
  (void)SDL_GL_SetSwapInterval(on ? 1 : 0);
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  if (impl_->window) SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {std::max(w, 1), std::max(h, 1)};
}

std::string Window::GlDescription() const {
  const auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VERSION) + " / " + CurrentGlRenderer() + (es_ ? " (ES)" : " (core)");
}

void Window::PumpEvents(Input& input, InputQueue& queue, double nowSeconds, WindowEvents& events) {
  const glm::ivec2 drawable = DrawableSize();
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  ww = std::max(ww, 1);
  wh = std::max(wh, 1);
  const auto fromWindow = [&](int x, int y) {
    const float sx = static_cast<float>(drawable.x) / static_cast<float>(ww);
    const float sy = static_cast<float>(drawable.y) / static_cast<float>(wh);
    return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(drawable.y) - static_cast<float>(y) * sy);
  };
  const auto fromFinger = [&](float x, float y) {
    return glm::vec2(x * static_cast<float>(drawable.x), (1.0f - y) * static_cast<float>(drawable.y));
  };
  input.SetScreenSize(glm::vec2(drawable));

  // SDL stamps events in milliseconds of its own clock; the queue wants the caller's clock.
  const Uint32 sdlNow = SDL_GetTicks();
  SDL_Event e;
  double at = nowSeconds;
  const auto push = [&](InputEvent::Kind kind, glm::vec2 p = {}, Key key = Key::Unknown) {
    queue.Push(at, {kind, p, key});
  };
  while (SDL_PollEvent(&e)) {
    // Unsigned difference: right across the 49-day wrap of SDL's 32-bit milliseconds.
    at = nowSeconds - static_cast<double>(static_cast<Uint32>(sdlNow - e.common.timestamp)) / 1000.0;
    switch (e.type) {
      case SDL_QUIT: events.quit = true; break;
      case SDL_APP_WILLENTERBACKGROUND:
        events.focusLost = true;
        events.focusGained = false;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        events.focusGained = true;
        events.focusLost = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) events.resized = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          events.focusLost = true;
          events.focusGained = false;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
          events.focusGained = true;
          events.focusLost = false;
        }
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_F12 && !e.key.repeat) events.screenshot = true;
        if (k == SDLK_F3 && !e.key.repeat) events.toggleOverlay = true;
        if (e.key.repeat) break;
        if (Key key = KeyFromSdlKeycode(k); key != Key::Unknown) push(InputEvent::Kind::KeyDown, {}, key);
        break;
      }
      case SDL_KEYUP:
        if (Key key = KeyFromSdlKeycode(e.key.keysym.sym); key != Key::Unknown) push(InputEvent::Kind::KeyUp, {}, key);
        break;
      case SDL_TEXTINPUT: queue.Push(at, {InputEvent::Kind::Text, {}, Key::Unknown, e.text.text}); break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || impl_->fingerDown) break;
        impl_->mouseDown = true;
        push(InputEvent::Kind::PointerDown, fromWindow(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !impl_->mouseDown) break;
        impl_->mouseDown = false;
        push(InputEvent::Kind::PointerUp, fromWindow(e.button.x, e.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || impl_->fingerDown) break;
        push(InputEvent::Kind::PointerMove, fromWindow(e.motion.x, e.motion.y));
        break;
      case SDL_FINGERDOWN:
        if (impl_->fingerDown || impl_->mouseDown) break;
        impl_->fingerDown = true;
        impl_->finger = e.tfinger.fingerId;
        push(InputEvent::Kind::PointerDown, fromFinger(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERMOTION:
        if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger)
          push(InputEvent::Kind::PointerMove, fromFinger(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (impl_->fingerDown && e.tfinger.fingerId == impl_->finger) {
          impl_->fingerDown = false;
          push(InputEvent::Kind::PointerUp, fromFinger(e.tfinger.x, e.tfinger.y));
        }
        break;
      default: break;
    }
  }

  const bool wantText = input.HasTextFocus();
  if (wantText != impl_->textInputOn) {
    if (wantText)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
    impl_->textInputOn = wantText;
  }
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

std::string Window::WriteScreenshot(const std::filesystem::path& path) const {
  const glm::ivec2 size = DrawableSize();
  const size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<unsigned char> pixels(row * static_cast<size_t>(size.y));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom to top; a PNG's top to bottom. The back buffer's alpha is not the picture's.
  std::vector<unsigned char> flipped(pixels.size());
  for (int y = 0; y < size.y; ++y)
    std::copy_n(pixels.data() + static_cast<size_t>(size.y - 1 - y) * row, row, flipped.data() + static_cast<size_t>(y) * row);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.c_str(), size.x, size.y, 4, flipped.data(), static_cast<int>(row)))
    return "screenshot: cannot write " + path.string();
  return {};
}

}  // namespace engine
