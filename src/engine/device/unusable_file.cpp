/*
 * Moves a data file aside under a name stamped with the UTC time, then logs the outcome in one
 * line, at warning or error level.
 */
#include "engine/device/unusable_file.h"

#include <string>

#include "engine/device/file_io.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"

namespace engine {

void SetAsideUnusableFile(std::string_view owner, const std::filesystem::path& file,
                          std::string_view problem, std::string_view instead, const Clock* clock) {
  // A null clock falls back to a temporary DeviceClock that lives only for this line.
  const DateTime stamp(clock != nullptr ? clock->NowUtcTicks() : DeviceClock().NowUtcTicks());
  std::string error;
  const auto aside = MoveAsideStamped(file, stamp, &error);
  if (!aside) {
    Log().error("{}: {}; {}; {}", owner, problem, error, instead);
    return;
  }
  Log().warn("{}: {}; kept it as \"{}\"; {}", owner, problem, aside->string(), instead);
}

}  // namespace engine
