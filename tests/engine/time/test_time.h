#pragma once

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "engine/time/date_time.h"

namespace engine::testing {

// A UTC date and time that the test knows to be valid.
inline DateTime Civil(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return *DateTime::FromCivil(CivilDateTime{y, mo, d, h, mi, s});
}

// Keeps the process's time zone (TZ) and puts it back when it goes.
class ScopedTimeZone {
 public:
  ScopedTimeZone() {
    if (const char* tz = getenv("TZ"))
      saved_ = tz;
  }
  // Switches to `tz` at once.
  explicit ScopedTimeZone(const char* tz) : ScopedTimeZone() { Use(tz); }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
  ~ScopedTimeZone() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // A POSIX zone rule such as "JST-9", which needs no zone database.
  static void Use(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

}  // namespace engine::testing
