#pragma once

#include <string>

namespace engine {

enum class SdlPart { Video, Events, Audio };

// Holds one SDL subsystem open for as long as it lives. SDL counts these, so the renderer,
// the event pump and the audio back end can each hold what they need in any order. The first
// lease tells SDL to leave SIGINT and SIGTERM alone: those belong to the app.
class SdlSubsystemLease {
 public:
  explicit SdlSubsystemLease(SdlPart part);
  ~SdlSubsystemLease();
  SdlSubsystemLease(SdlSubsystemLease&& other) noexcept;
  SdlSubsystemLease& operator=(SdlSubsystemLease&&) = delete;
  SdlSubsystemLease(const SdlSubsystemLease&) = delete;
  SdlSubsystemLease& operator=(const SdlSubsystemLease&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

 private:
  SdlPart part_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace engine
