#pragma once
// Timed sequences: C++20 coroutines that wait game time between their steps.
//
//   engine::Sequence Countdown() {
//     timer->SetText("3");
//     co_await engine::Wait(0.5);          // half a second of game time (stretched by slow motion)
//     co_await engine::WaitUntil([&] { return ready; }, 0.4);  // test every 0.4 s
//   }
//   StartSequence(Countdown());            // from a component: runs at once up to the first wait
//
// A sequence belongs to the component that started it. The scene resumes due sequences once a
// frame, after the frame steps; a scene reload or destroying the owner discards them, deactivating
// the owner's object does not.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's C++ library (libc++ 13) still has the coroutine types under experimental/.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Sequence {
 public:
  struct promise_type {
    /// Game-time seconds the coroutine asked to wait at its last suspension.
    double delay = 0;
    /// When set, the wait ends only once this returns true (tested every `delay` seconds).
    std::function<bool()> until;

    Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }  // frame code does not throw
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  /// Runs the coroutine to its next suspension.
  void Resume() {
    if (handle_ && !handle_.done()) handle_.resume();
  }
  promise_type& Promise() { return handle_.promise(); }
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

 private:
  Handle handle_{};
};

/// Waits `seconds` of game time.
struct Wait {
  // A constructor, not aggregate initialisation with parentheses, which clang 14 lacks.
  constexpr explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    h.promise().delay = seconds;
    h.promise().until = nullptr;
  }
  void await_resume() const noexcept {}
};

/// Waits until `condition` holds: tested at once, then every `interval` seconds of game time
/// (an interval of 0 tests every frame).
struct WaitUntil {
  std::function<bool()> condition;
  double interval = 0;
  WaitUntil(std::function<bool()> c, double every = 0) : condition(std::move(c)), interval(every) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Sequence::Handle h) {
    h.promise().delay = interval;
    h.promise().until = std::move(condition);
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
