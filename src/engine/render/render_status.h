#pragma once

#include <string>
#include <utility>

namespace engine {

// Outcome of a renderer call that can fail for reasons outside the program (no display, a
// folder that cannot be written): success, or the reason in words.
class RenderStatus {
 public:
  static RenderStatus Ok() { return RenderStatus(); }
  static RenderStatus Failure(std::string reason) { return RenderStatus(std::move(reason)); }

  bool ok() const { return error_.empty(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }

 private:
  RenderStatus() = default;
  explicit RenderStatus(std::string reason)
      : error_(reason.empty() ? std::string("unknown error") : std::move(reason)) {}

  std::string error_;
};

}  // namespace engine
