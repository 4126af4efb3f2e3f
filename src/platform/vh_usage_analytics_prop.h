#pragma once

#include "platform/i_analytics.h"

namespace services {
class AnalyticsSink;
}

// The usage analytics back-end: named events with typed parameters.
class VhUsageAnalyticsProp final : public IAnalytics {
 public:
  // The sink must outlive the back-end.
  explicit VhUsageAnalyticsProp(services::AnalyticsSink& sink) : sink_(sink) {}

  void Event(IngameEventType eventType, const std::string& eventName,
             const AnalyticsArgs& args) override;
  // Purchases reach the usage service as ordinary events; nothing more is sent.
  void InAppPurchaseEvent(const InAppPurchaseArgs& args) override;

 private:
  services::AnalyticsSink& sink_;
};
