/*
 * Passes named events on to the analytics sink with their parameters converted; the event type is
 * ignored.
 */
#include "platform/vh_usage_analytics_prop.h"

#include "services/analytics_sink.h"

void VhUsageAnalyticsProp::Event(IngameEventType, const std::string& eventName,
                                 const AnalyticsArgs& args) {
  // Absent arguments go out as nullopt, while a present but empty list goes out as an empty
  // vector.
  if (!args) {
    sink_.UsageEvent(eventName, std::nullopt);
    return;
  }
  std::vector<services::AnalyticsParameter> parameters;
  parameters.reserve(args->size());
  for (const VhParameter& parameter : *args)
    parameters.push_back(parameter.ToUsageParameter());
  sink_.UsageEvent(eventName, parameters);
}

void VhUsageAnalyticsProp::InAppPurchaseEvent(const InAppPurchaseArgs&) {}
