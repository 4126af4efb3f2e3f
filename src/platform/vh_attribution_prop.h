#pragma once

#include "platform/i_analytics.h"
#include "services/analytics_sink.h"

// The attribution back-end: named events with a text map, and its own purchase event.
class VhAttributionProp final : public IAnalytics {
 public:
  static constexpr const char* kPurchaseContentType = "InApp";
  static constexpr const char* kPurchaseQuantity = "1";

  // The sink must outlive the back-end.
  explicit VhAttributionProp(services::AnalyticsSink& sink) : sink_(sink) {}

  void Event(IngameEventType eventType, const std::string& eventName,
             const AnalyticsArgs& args) override;
  void InAppPurchaseEvent(const InAppPurchaseArgs& args) override;

  // Sends a ready map unchanged.
  void EventWithParameter(const std::string& eventName, const services::AttributionValues& values);

 private:
  services::AnalyticsSink& sink_;
};
