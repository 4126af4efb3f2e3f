#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/i_analytics.h"

namespace services {
class AnalyticsSink;
}

// The one way analytics events leave the game: each event goes to every back-end in list
// order, usage first. Fire and forget; holds no state of its own, so any thread may call it.
class VhAnalyticsProp {
 public:
  enum class Analytics { Usage = 0, Attribution = 1 };

  // What gems were spent on ("usetype" of "m_use_gem").
  enum class LogCostCashType {
    AbilityGoods = 0,
    OpenSuitcase_1 = 1,
    OpenSuitcase_2 = 2,
    CostumeLevelUp = 3,
    Shop_BuyMoney = 4,
    Shop_BoostTokenX2 = 5,
    Shop_BoostTokenX5 = 6,
    None = 9999,
  };

  // Both back-ends write to the sink, which must outlive this.
  explicit VhAnalyticsProp(services::AnalyticsSink& sink);
  // Any back-ends, in the order given; for tests.
  explicit VhAnalyticsProp(std::vector<std::unique_ptr<IAnalytics>> backEnds);

  void AllEvent(IngameEventType eventType, const std::string& eventName,
                const AnalyticsArgs& args = std::nullopt);
  // The same for the one back-end at that index.
  void TargetEvent(Analytics analytics, IngameEventType eventType, const std::string& eventName,
                   const AnalyticsArgs& args = std::nullopt);
  void InAppPurchaseEvent(const InAppPurchaseArgs& args);

  const std::vector<std::unique_ptr<IAnalytics>>& analyticsList() const { return analyticsList_; }

 private:
  std::vector<std::unique_ptr<IAnalytics>> analyticsList_;
};
