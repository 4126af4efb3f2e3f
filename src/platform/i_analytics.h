#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/vh_parameter.h"

// Event category; every sender passes None and the back-ends ignore it.
enum class IngameEventType { None = 0 };

// The arguments of an event: none at all (nullopt, as "install" and "launch" are sent) or one
// parameter list, which may be empty (as the chapter-clear events are sent). The services tell
// the two apart.
using AnalyticsArgs = std::optional<VhParameterList>;

// The purchase texts handed to the attribution service.
struct InAppPurchaseArgs {
  std::string currencyCode;
  std::string productId;
  std::string priceText;
  std::string orderId;
};

// One analytics back-end. Callable from any thread: the ad events come from the ad service's.
class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void Event(IngameEventType eventType, const std::string& eventName,
                     const AnalyticsArgs& args) = 0;
  virtual void InAppPurchaseEvent(const InAppPurchaseArgs& args) = 0;
};
