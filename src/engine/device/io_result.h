#pragma once

#include <string>
#include <utility>

namespace engine {

// Outcome of a file or folder operation: success, or failure with a text naming what went wrong
// and where.
struct IoResult {
  bool ok = true;
  std::string error;

  static IoResult Success() { return {}; }
  static IoResult Failure(std::string why) { return {false, std::move(why)}; }

  explicit operator bool() const { return ok; }
};

}  // namespace engine
