/*
 * The logger is built on the first call to Log, so code that runs during static initialisation can
 * already write to stderr.
 */
#include "engine/log/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

spdlog::logger& Log() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto created = spdlog::stderr_color_mt("whisker");
    created->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    return created;
  }();
  return *logger;
}

void SetLogLevel(spdlog::level::level_enum level) {
  Log().set_level(level);
}

}  // namespace engine
