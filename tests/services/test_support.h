/*
 * Gives the services tests the engine's file and environment helpers under one namespace, plus a
 * scoped capture of the shared logger. The capture changes that logger's level and sinks, then
 * undoes both when it goes out of scope.
 */
#pragma once

#include <spdlog/sinks/ostream_sink.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include "engine/device/test_files.h"
#include "engine/log/log.h"

namespace services::testing {

using engine::testing::AsideCopies;
using engine::testing::MakeUnreadable;
using engine::testing::ReadText;
using engine::testing::ScopedEnv;
using engine::testing::TempFolder;
using engine::testing::TestFifo;
using engine::testing::WriteText;

// Copies every log line, at every level, for as long as it lives.
class LogCapture {
 public:
  LogCapture() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_)) {
    auto& logger = engine::Log();
    oldLevel_ = logger.level();
    logger.set_level(spdlog::level::trace);
    logger.sinks().push_back(sink_);
  }
  ~LogCapture() {
    auto& sinks = engine::Log().sinks();
    // Removes this capture's own sink by pointer, so sinks added by others stay in place.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    engine::Log().set_level(oldLevel_);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::string Text() {
    engine::Log().flush();
    return stream_.str();
  }
  bool Contains(const std::string& text) { return Text().find(text) != std::string::npos; }

 private:
  // Declared before the sink, which writes into it by reference: it is built first and destroyed
  // last.
  std::ostringstream stream_;
  std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
  spdlog::level::level_enum oldLevel_ = spdlog::level::info;
};

}  // namespace services::testing
