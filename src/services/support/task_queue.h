#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace services {

using Task = std::function<void()>;

// Hands a completion to the thread that should run it. The game passes its main-thread queue,
// tests pass a TaskQueue they drain; a service calls it from whatever thread it finishes on.
using PostTask = std::function<void(Task)>;

// A queue of tasks that any thread may add to and one thread drains. Tasks posted while a drain
// runs wait for the next drain, so a completion that posts again cannot loop forever.
class TaskQueue {
 public:
  void Post(Task task);

  // Runs every task that was queued when the call began, in order; returns how many ran.
  std::size_t RunPending();

  std::size_t Size() const;

  // A PostTask that adds to this queue; the queue must outlive every service given it.
  PostTask Poster() {
    return [this](Task task) { Post(std::move(task)); };
  }

 private:
  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
};

}  // namespace services
