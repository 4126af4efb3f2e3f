#pragma once

#include <spdlog/spdlog.h>

namespace engine {

// The one logger of the process. Game code logs through it with a level; a text that came
// from data is always an argument, never the format string.
spdlog::logger& Log();

// Sets the minimum level, for example to silence everything below warnings in tests.
void SetLogLevel(spdlog::level::level_enum level);

}  // namespace engine
