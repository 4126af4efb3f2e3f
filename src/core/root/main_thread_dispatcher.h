#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/component.h"

// The root's main-thread action queue: a service that completes on a thread of its own (the
// ad service) hands its results here, and they run on the main thread in the order they were
// queued, one frame's worth each frame.
class MainThreadDispatcher : public engine::Component {
 public:
  using Action = std::function<void()>;

  // Any thread. An action queued while the queue runs waits for the next frame.
  void Enqueue(Action action);

  // What a thread holds to queue actions; it stays safe to use after the component is gone
  // (the actions are then dropped).
  std::function<void(Action)> Poster() const;

 protected:
  void Update(float deltaTime) override;

 private:
  struct Queue {
    std::mutex mutex;
    std::vector<Action> actions;
  };
  std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
};
