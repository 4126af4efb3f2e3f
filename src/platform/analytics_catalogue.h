#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/i_analytics.h"

// One event ready for VhAnalyticsProp::AllEvent.
struct AnalyticsEvent {
  std::string name;
  AnalyticsArgs args;
};

// Every event the game sends, each built with its parameters in the one order the services
// expect. Senders pass the values; these only name and order them. All values are integers
// unless the parameter says text or double.
namespace analytics_catalogue {

// The "mission" value: the event's mission order while event play runs, else -1, which goes
// out as the empty text.
int MissionValue(bool eventPlay, int missionOrder);

AnalyticsEvent Install();
AnalyticsEvent Launch();
AnalyticsEvent MachineInstall(int stage, int idx);
AnalyticsEvent MachineOpen(int stage, int idx, int num);
AnalyticsEvent MachineUpgrade(int stage, int idx, int lv);
AnalyticsEvent UpgradeClear(int stage, int order, int num, std::int64_t time, int mission);
AnalyticsEvent StageClear(int lv, int num);
// Only the first chapter's stages have an event of their own.
inline constexpr int kLastChapterClearStage = 7;
std::optional<AnalyticsEvent> ChapterClear(int stageLeft);
AnalyticsEvent RegionClear(int region);
AnalyticsEvent StageOpening(int idx);
AnalyticsEvent Tutorial(int idx, int sequence);
// Sent to the usage back-end alone.
AnalyticsEvent TutorialFinish();
AnalyticsEvent UseGem(int lv, int usegem, int usetype, int mission);
AnalyticsEvent GoodsBuy(int idx, int usegem, int stage);
AnalyticsEvent GoodsUpgrade(int idx, int usegem, int lv, int stage);
AnalyticsEvent CostumeLevelUp(int idx, int lv, int grade, int usegem, int stage);
AnalyticsEvent CostumeLevelReset(int stage, int idx, int lv, int grade);
AnalyticsEvent CostumeComposeComplete(int stage, int idx, int grade);
AnalyticsEvent SuitcaseBuy(int stage, int idx, int buyType, int amount, int fixedGrade);
AnalyticsEvent HelperEnter(int stage, int mission, int cool);
AnalyticsEvent HelperSelect(int stage, int mission, int listCount, int grade);
AnalyticsEvent MarketingSelect(int stage, int idx);
AnalyticsEvent OfflineReward(int lv, std::int64_t time, int mission);
AnalyticsEvent BoosterReward(int lv, std::int64_t time, int mission);
AnalyticsEvent AdSupplyReward(int stage, int rewardType, int abilityLv, int gemValue, int mission);
// idx: the ad reward type's name in lower case; type: "main" or "event".
AnalyticsEvent AdsReward(const std::string& idx, int stage, bool mainMode, int mission);
// The revenue is cut (not rounded) to 4 decimals.
AnalyticsEvent AdImpression(const std::string& adSource, const std::string& adFormat,
                            double revenueUsd);
double TruncateRevenue(double revenueUsd);
AnalyticsEvent PurchasePopup(int idx, int lv);
// place: "shop", "popup" or "none".
AnalyticsEvent PurchaseInapp(int stage, int idx, int count, const std::string& place, int mission);
AnalyticsEvent PurchaseFirst(int idx, int stage, const std::string& place, int mission);
AnalyticsEvent PurchaseGemBonus(int stage, int idx);
// place: "shop" or "upgrade".
AnalyticsEvent PiggyBank(int stage, const std::string& place, int gemValue, int mission);
AnalyticsEvent SeasonEnterDay(int theme, int count, int mainStage);
AnalyticsEvent SeasonEnter(int theme, int count, int mainStage);

// One worn costume, for the costume slots of "m_season_mission".
struct WornCostume {
  int part = 0;
  int idx = 0;
  int grade = 0;
  int lv = 0;
};
// The costume slots go part 1, 2, 3 in turn, each part's costumes in the order given.
AnalyticsEvent SeasonMission(int theme, int level, int count, int abilityLv,
                             const std::vector<WornCostume>& worn);
AnalyticsEvent SeasonPass(int theme, int level, int count);
AnalyticsEvent SeasonExit(int theme, int count, int level);

}  // namespace analytics_catalogue
