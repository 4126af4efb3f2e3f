/*
 * Collects actions from any thread under a mutex and runs them from Update in batches.
 */
#include "core/root/main_thread_dispatcher.h"

#include <utility>

void MainThreadDispatcher::Enqueue(Action action) {
  if (!action) {
    return;
  }
  std::lock_guard lock(queue_->mutex);
  queue_->actions.push_back(std::move(action));
}

std::function<void(MainThreadDispatcher::Action)> MainThreadDispatcher::Poster() const {
  // Holds the queue weakly, so a poster kept by another thread does not prolong the queue's life.
  return [queue = std::weak_ptr<Queue>(queue_)](Action action) {
    const std::shared_ptr<Queue> alive = queue.lock();
    if (!alive || !action) {
      return;
    }
    std::lock_guard lock(alive->mutex);
    alive->actions.push_back(std::move(action));
  };
}

void MainThreadDispatcher::Update(float deltaTime) {
  static_cast<void>(deltaTime);
  std::vector<Action> due;
  {
    std::lock_guard lock(queue_->mutex);
    // Swapping empties the queue and frees the lock before anything runs. An action can then call
    // Enqueue without deadlocking on the non-recursive mutex.
    due.swap(queue_->actions);
  }
  for (Action& action : due) {
    action();
  }
}
