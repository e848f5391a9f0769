#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/engine/SceneMemory.h"

namespace plk {

class Component;

// A routine run by a component over several frames, written as a C++20 coroutine:
//   SteppedRoutine Blink() { while (true) { co_await WaitSeconds{0.5f}; Toggle(); } }
//   StartRoutine(Blink());
// It runs up to its first suspension at once, then resumes in step 4 of the frame (or step 6 for
// WaitEndOfFrame). Waits count scaled time, so a time scale of 0 holds them.
class SteppedRoutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // What the routine waits for, written by the awaiters and read by the scene's scheduler.
  enum class Wait : uint8_t { None, Seconds, NextFrame, EndOfFrame, Until };

  struct promise_type {
    // A routine's frame lives in the scene's memory, reused by the next frame of its size.
    static void* operator new(size_t size) { return scene_memory::Allocate(size); }
    static void operator delete(void* p) { scene_memory::Free(p); }

    Wait wait = Wait::None;
    double remaining = 0.0;           // scaled seconds, for Wait::Seconds
    std::function<bool()> condition;  // for Wait::Until
    SteppedRoutine get_return_object() { return SteppedRoutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  SteppedRoutine() = default;
  explicit SteppedRoutine(Handle h) : handle_(h) {}
  SteppedRoutine(SteppedRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  SteppedRoutine& operator=(SteppedRoutine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~SteppedRoutine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// co_await WaitSeconds{s}: resumes on the first frame at which s seconds of scaled time have
// passed.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(SteppedRoutine::Handle h) const noexcept {
    h.promise().wait = SteppedRoutine::Wait::Seconds;
    h.promise().remaining = seconds;
  }
  void await_resume() const noexcept {}
};

// co_await NextFrame{}: resumes in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(SteppedRoutine::Handle h) const noexcept {
    h.promise().wait = SteppedRoutine::Wait::NextFrame;
  }
  void await_resume() const noexcept {}
};

// co_await WaitEndOfFrame{}: resumes after this frame is drawn (screen capture happens there).
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(SteppedRoutine::Handle h) const noexcept {
    h.promise().wait = SteppedRoutine::Wait::EndOfFrame;
  }
  void await_resume() const noexcept {}
};

// co_await WaitUntil{[&]{ return ready; }}: resumes on the first frame at which the condition
// holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(SteppedRoutine::Handle h) {
    h.promise().wait = SteppedRoutine::Wait::Until;
    h.promise().condition = std::move(condition);
  }
  void await_resume() const noexcept {}
};

// Identifies a started routine for StopRoutine; zero is none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace plk
