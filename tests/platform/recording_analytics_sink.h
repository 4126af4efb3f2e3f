/*
 * Stands in for the analytics services and keeps what it is sent, so that tests can compare it
 * afterwards. Usage events, attribution events and purchases are stored in the order received. One
 * mutex guards them all, and the getters return copies, so a test can go through a result while
 * other threads still send events.
 */
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics_sink.h"

namespace platform_testing {

// Keeps every event as the two services would receive it.
class RecordingAnalyticsSink final : public services::AnalyticsSink {
 public:
  struct Usage {
    std::string name;
    // Nullopt records an event sent without parameters, which stays distinct from one sent with an
    // empty list.
    std::optional<std::vector<services::AnalyticsParameter>> parameters;
  };
  struct Attribution {
    std::string name;
    std::optional<services::AttributionValues> values;
  };

  void UsageEvent(
      const std::string& name,
      const std::optional<std::vector<services::AnalyticsParameter>>& parameters) override {
    std::lock_guard lock(mutex_);
    usage_.push_back({name, parameters});
  }
  void AttributionEvent(const std::string& name,
                        const std::optional<services::AttributionValues>& values) override {
    std::lock_guard lock(mutex_);
    attribution_.push_back({name, values});
  }
  void SetAttributionCurrency(const std::string& isoCode) override {
    std::lock_guard lock(mutex_);
    // Only the latest currency is kept; earlier calls leave no trace.
    currency_ = isoCode;
  }
  void AttributionPurchaseEvent(const services::AttributionPurchase& purchase) override {
    std::lock_guard lock(mutex_);
    purchases_.push_back(purchase);
  }

  std::vector<Usage> UsageEvents() const {
    std::lock_guard lock(mutex_);
    // The copy is made before the lock is released.
    return usage_;
  }
  std::vector<Attribution> AttributionEvents() const {
    std::lock_guard lock(mutex_);
    return attribution_;
  }
  std::vector<services::AttributionPurchase> Purchases() const {
    std::lock_guard lock(mutex_);
    return purchases_;
  }
  std::string Currency() const {
    std::lock_guard lock(mutex_);
    return currency_;
  }
  // Names of the usage events, in the order sent.
  std::vector<std::string> UsageNames() const {
    // Reads usage_ directly, because calling UsageEvents with the lock held would lock the same
    // non-recursive mutex twice.
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& event : usage_)
      names.push_back(event.name);
    return names;
  }

 private:
  // Mutable so that the const getters can lock it.
  mutable std::mutex mutex_;
  std::vector<Usage> usage_;
  std::vector<Attribution> attribution_;
  std::vector<services::AttributionPurchase> purchases_;
  std::string currency_;
};

}  // namespace platform_testing
