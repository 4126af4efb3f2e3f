#pragma once

#include <memory>
#include <vector>

#include "engine/window/platform_event.h"

namespace engine {

// Drains SDL's event queue once per frame and hands back our own events. Works without a
// window (it then only ever sees quit and device events).
class EventPump {
 public:
  EventPump();
  ~EventPump();
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // False when SDL's event queue could not be started; polling then yields nothing.
  bool ok() const;

  // Appends every pending event to out, in the order they happened.
  void PollEvents(std::vector<PlatformEvent>& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
