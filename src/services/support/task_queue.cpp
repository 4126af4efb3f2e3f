/*
 * Collects tasks under a mutex and runs them in batches outside it, so a running task can call
 * Post without deadlock.
 */
#include "services/support/task_queue.h"

#include <utility>

namespace services {

void TaskQueue::Post(Task task) {
  if (!task)
    return;
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
}

std::size_t TaskQueue::RunPending() {
  std::deque<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (auto& task : batch)
    task();
  return batch.size();
}

std::size_t TaskQueue::Size() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

}  // namespace services
