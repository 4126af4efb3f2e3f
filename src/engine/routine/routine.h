#pragma once

#include <coroutine>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;
namespace detail {
struct RoutineTask;
}

// The return type of a routine: a coroutine that spans frames. It does nothing until a
// component starts it (Component::StartRoutine) or another routine awaits it; then it runs at
// once up to its first wait. A routine that is never started is destroyed unrun.
class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using CoHandle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(CoHandle self) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    // The running task this frame belongs to; set when started or awaited.
    detail::RoutineTask* task = nullptr;
    // The routine awaiting this one, resumed when this one ends.
    std::coroutine_handle<> parent;

    Routine get_return_object() noexcept { return Routine(CoHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;
  };

  // Awaiting another routine runs it as a child; the parent resumes when the child ends.
  struct ChildAwaiter {
    CoHandle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
    void await_resume() const noexcept {}
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }

  ChildAwaiter operator co_await() const& noexcept { return {handle_}; }
  ChildAwaiter operator co_await() const&& noexcept { return {handle_}; }

 private:
  friend class RoutineScheduler;
  explicit Routine(CoHandle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) {
      std::exchange(handle_, {}).destroy();
    }
  }

  CoHandle handle_;
};

// Refers to a started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  // Stops the routine: its frame is destroyed and it never resumes. Safe on an ended routine.
  void Stop();

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineTask> task) : task_(std::move(task)) {}
  std::weak_ptr<detail::RoutineTask> task_;
};

}  // namespace engine
