#include "services/analytics_sink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/device/file_io.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "engine/time/date_time.h"

namespace services {
namespace {

using Json = nlohmann::ordered_json;

// Event names and texts come from the game, not from outside; invalid UTF-8 is still replaced
// rather than thrown on, so one odd text never costs the line.
std::string Dump(const Json& line) {
  return line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

Json Parameter(const AnalyticsParameter& parameter) {
  Json out = Json::object();
  out["key"] = parameter.key;
  std::visit(
      [&out](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::int64_t>)
          out["int"] = value;
        else if constexpr (std::is_same_v<T, double>)
          out["double"] = value;  // NaN and infinities have no JSON form and come out as null
        else
          out["text"] = value;
      },
      parameter.value);
  return out;
}

}  // namespace

JsonLinesAnalyticsSink::JsonLinesAnalyticsSink(std::filesystem::path file,
                                               const engine::Clock& clock)
    : file_(std::move(file)), clock_(clock) {}

void JsonLinesAnalyticsSink::UsageEvent(
    const std::string& name, const std::optional<std::vector<AnalyticsParameter>>& parameters) {
  Json line = Json::object();
  line["service"] = "usage";
  line["event"] = name;
  if (parameters) {
    Json list = Json::array();
    for (const auto& parameter : *parameters)
      list.push_back(Parameter(parameter));
    line["parameters"] = std::move(list);
  }
  Append(Dump(line));
}

void JsonLinesAnalyticsSink::AttributionEvent(const std::string& name,
                                              const std::optional<AttributionValues>& values) {
  Json line = Json::object();
  line["service"] = "attribution";
  line["event"] = name;
  if (values) {
    Json map = Json::object();
    for (const auto& [key, value] : *values)
      map[key] = value;
    line["values"] = std::move(map);
  }
  Append(Dump(line));
}

void JsonLinesAnalyticsSink::SetAttributionCurrency(const std::string& isoCode) {
  std::lock_guard lock(mutex_);
  currency_ = isoCode;
}

void JsonLinesAnalyticsSink::AttributionPurchaseEvent(const AttributionPurchase& purchase) {
  Json line = Json::object();
  line["service"] = "attribution";
  line["event"] = "purchase";
  {
    std::lock_guard lock(mutex_);
    line["service_currency"] = currency_;
  }
  Json values = Json::object();
  values["content_id"] = purchase.contentId;
  values["content_type"] = purchase.contentType;
  values["currency"] = purchase.currency;
  values["quantity"] = purchase.quantity;
  values["order_id"] = purchase.orderId;
  values["revenue"] = purchase.revenue;
  line["values"] = std::move(values);
  Append(Dump(line));
}

void JsonLinesAnalyticsSink::Append(const std::string& body) {
  const engine::DateTime now(clock_.NowUtcTicks());
  // The time leads the line so the file reads in order at a glance.
  const std::string line = fmt::format("{{\"time_utc\":\"{}\",\"ticks\":{},{}", now.ToLogText(),
                                       now.Ticks(), body.substr(1));

  std::lock_guard lock(mutex_);
  // Opening a FIFO for writing waits for a reader, and a device is not ours to write to: only a
  // regular file (or none yet) is opened, without blocking in case one swapped in since.
  std::string problem;
  int fd = -1;
  if (const auto check = engine::CheckRegularFile(file_);
      !check.Ok() && check.problem != engine::FileProblem::Missing) {
    problem = check.message;
  } else {
    fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY,
                0644);
    struct stat info {};
    if (fd < 0) {
      problem = fmt::format("cannot append to \"{}\": {}", file_.string(), std::strerror(errno));
    } else if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
      problem = fmt::format("\"{}\" is not a regular file", file_.string());
      ::close(fd);
      fd = -1;
    }
  }
  int error = 0;
  if (fd >= 0) {
    std::size_t written = 0;
    while (written < line.size()) {
      const ssize_t got = ::write(fd, line.data() + written, line.size() - written);
      if (got < 0) {
        if (errno == EINTR)
          continue;
        error = errno;
        break;
      }
      written += static_cast<std::size_t>(got);
    }
    ::close(fd);
  }
  if (error != 0)
    problem = fmt::format("cannot append to \"{}\": {}", file_.string(), std::strerror(error));
  if (!problem.empty() && !failureLogged_) {
    failureLogged_ = true;
    engine::Log().error("analytics: {}; later failures are not logged", problem);
  }
}

}  // namespace services
