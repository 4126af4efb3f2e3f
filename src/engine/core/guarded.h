#pragma once

#include <exception>
#include <string_view>

#include "engine/log/log.h"

namespace engine::detail {

// Runs one callback of the frame loop. An exception is logged with what was running and
// where, and the frame goes on: exceptions never cross the loop.
template <class Call>
void Guarded(std::string_view step, std::string_view where, Call&& call) {
  try {
    call();
  } catch (const std::exception& error) {
    Log().error("{} failed ({}): {}", step, where, error.what());
  } catch (...) {
    Log().error("{} failed ({})", step, where);
  }
}

}  // namespace engine::detail
