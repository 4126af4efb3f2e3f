/*
 * Fans each event out to a list of back-ends that is filled at construction and not changed
 * afterwards. TargetEvent picks a single back-end by its position in that list.
 */
#include "platform/vh_analytics_prop.h"

#include "platform/vh_attribution_prop.h"
#include "platform/vh_usage_analytics_prop.h"

VhAnalyticsProp::VhAnalyticsProp(services::AnalyticsSink& sink) {
  // The order must match the values of Analytics, since TargetEvent uses them as indexes: usage at
  // 0, attribution at 1.
  analyticsList_.push_back(std::make_unique<VhUsageAnalyticsProp>(sink));
  analyticsList_.push_back(std::make_unique<VhAttributionProp>(sink));
}

VhAnalyticsProp::VhAnalyticsProp(std::vector<std::unique_ptr<IAnalytics>> backEnds)
    : analyticsList_(std::move(backEnds)) {}

void VhAnalyticsProp::AllEvent(IngameEventType eventType, const std::string& eventName,
                               const AnalyticsArgs& args) {
  for (const auto& backEnd : analyticsList_)
    backEnd->Event(eventType, eventName, args);
}

void VhAnalyticsProp::TargetEvent(Analytics analytics, IngameEventType eventType,
                                  const std::string& eventName, const AnalyticsArgs& args) {
  const auto index = static_cast<std::size_t>(analytics);
  // With a shorter list, an event for a missing back-end is dropped silently.
  if (index < analyticsList_.size())
    analyticsList_[index]->Event(eventType, eventName, args);
}

void VhAnalyticsProp::InAppPurchaseEvent(const InAppPurchaseArgs& args) {
  for (const auto& backEnd : analyticsList_)
    backEnd->InAppPurchaseEvent(args);
}
