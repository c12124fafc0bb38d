#pragma once
// Timed routines: C++20 coroutines owned by a component and stepped by the frame loop.
//
//   eng::routine blink() {
//     co_await eng::wait_seconds(0.5f);  // scaled game time
//     co_await eng::next_frame();
//     co_await eng::end_of_frame();
//     co_await other_routine();          // runs another routine to its end
//   }
//   start_routine(blink());
//
// A routine runs synchronously up to its first wait when started, and is stopped (its frame
// destroyed) when its component's object is deactivated or destroyed.
#include <coroutine>
#include <exception>
#include <memory>

namespace eng {

class component;

namespace detail {
// Shared by the owning component and the scheduler entries that will resume it.
struct routine_state : std::enable_shared_from_this<routine_state> {
  std::coroutine_handle<> top;      // outermost frame; destroying it destroys the chain
  std::coroutine_handle<> current;  // innermost frame waiting to be resumed
  component* owner = nullptr;
  bool done = false;     // the outermost frame reached its end
  bool stopped = false;  // stopped from outside; never resumed again
  bool running = false;  // inside a resume right now
};
}  // namespace detail

class [[nodiscard]] routine {
 public:
  struct promise_type {
    detail::routine_state* state = nullptr;
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

    routine get_return_object() { return routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct final_awaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.state) p.state->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    final_awaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using handle = std::coroutine_handle<promise_type>;

  routine() = default;
  explicit routine(handle h) : h_(h) {}
  routine(routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  routine& operator=(routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = {};
    }
    return *this;
  }
  routine(const routine&) = delete;
  routine& operator=(const routine&) = delete;
  ~routine() {
    if (h_) h_.destroy();
  }

  // Gives up ownership of the frame (the component takes it).
  handle release() {
    handle h = h_;
    h_ = {};
    return h;
  }

  // Awaiting a routine runs it inside the caller's routine until it ends.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    h_.promise().state = parent.promise().state;
    h_.promise().continuation = parent;
    if (h_.promise().state) h_.promise().state->current = h_;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  handle h_;
};

// Kinds of wait a routine can await.
enum class wait_kind { scaled_seconds, real_seconds, next_frame, end_of_frame };

namespace detail {
// Registers the waiting routine with the scheduler of the current runtime.
void schedule_wait(routine_state* s, std::coroutine_handle<> h, wait_kind kind, double seconds);
}  // namespace detail

struct wait_awaiter {
  wait_kind kind;
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<routine::promise_type> h) noexcept {
    detail::routine_state* s = h.promise().state;
    if (!s || s->stopped) return true;  // a stopped routine just stays suspended until destroyed
    s->current = h;
    detail::schedule_wait(s, h, kind, seconds);
    return true;
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled by the time scale).
inline wait_awaiter wait_seconds(double seconds) { return {wait_kind::scaled_seconds, seconds}; }
// Waits `seconds` of real time, whatever the time scale.
inline wait_awaiter wait_seconds_realtime(double seconds) { return {wait_kind::real_seconds, seconds}; }
// Waits until the routine pass of the next frame.
inline wait_awaiter next_frame() { return {wait_kind::next_frame, 0}; }
// Waits until the end of the current frame (after rendering).
inline wait_awaiter end_of_frame() { return {wait_kind::end_of_frame, 0}; }

}  // namespace eng
