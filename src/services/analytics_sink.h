#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {
class Clock;
}

namespace services {

// One typed parameter of a usage event.
struct AnalyticsParameter {
  std::string key;
  std::variant<std::int64_t, double, std::string> value;
};

// Text pairs of an attribution event, kept in the order the sender added them.
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

// The attribution service's standard purchase event.
struct AttributionPurchase {
  std::string contentId;
  std::string contentType;
  std::string currency;
  std::string quantity;
  std::string orderId;
  std::string revenue;
};

// The usage analytics and attribution services. Fire and forget: nothing is returned and a
// failure never reaches the sender. Callable from any thread (the ad service's thread sends
// events too).
class AnalyticsSink {
 public:
  virtual ~AnalyticsSink() = default;

  // No parameters at all (nullopt) and an empty parameter list are different events to the
  // services, so both are kept apart.
  virtual void UsageEvent(const std::string& name,
                          const std::optional<std::vector<AnalyticsParameter>>& parameters) = 0;
  // nullopt: an event with no value map; an empty map is sent as one.
  virtual void AttributionEvent(const std::string& name,
                                const std::optional<AttributionValues>& values) = 0;
  virtual void SetAttributionCurrency(const std::string& isoCode) = 0;
  virtual void AttributionPurchaseEvent(const AttributionPurchase& purchase) = 0;
};

// Appends every event as one JSON line to "analytics.jsonl" in the data folder, with the UTC
// time of the clock given, so a person or a test can read what the services would have got.
// Each line goes out in one append write. A failed write is logged once, then dropped quietly.
class JsonLinesAnalyticsSink final : public AnalyticsSink {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  // The clock must outlive the sink.
  JsonLinesAnalyticsSink(std::filesystem::path file, const engine::Clock& clock);

  void UsageEvent(const std::string& name,
                  const std::optional<std::vector<AnalyticsParameter>>& parameters) override;
  void AttributionEvent(const std::string& name,
                        const std::optional<AttributionValues>& values) override;
  void SetAttributionCurrency(const std::string& isoCode) override;
  void AttributionPurchaseEvent(const AttributionPurchase& purchase) override;

  const std::filesystem::path& FilePath() const { return file_; }

 private:
  void Append(const std::string& line);

  std::filesystem::path file_;
  const engine::Clock& clock_;
  std::mutex mutex_;
  std::string currency_;
  bool failureLogged_ = false;
};

}  // namespace services
