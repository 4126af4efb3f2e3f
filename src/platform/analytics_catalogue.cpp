/*
 * Turns game values into named analytics events, each a name plus an optional parameter list, and
 * sends nothing itself. Most builders hand a fixed name and a braced list of keys and values to
 * Make, which moves both into an AnalyticsEvent. A few return the struct directly without any
 * argument list, and the chapter and region events carry their number in the name instead of in a
 * parameter. The builders share no mutable state and can be called in any order. Keys and their
 * sequence are settled here, so a caller only has to get the argument positions right.
 */
#include "platform/analytics_catalogue.h"

#include <cmath>

#include <fmt/format.h>

namespace analytics_catalogue {
namespace {

constexpr int kNoMission = -1;
// "ad_impression" carries the revenue to a hundredth of a cent.
constexpr double kRevenueScale = 10'000.0;
// The unit of the "value" parameter: AdImpression takes dollars and converts nothing, so the two
// have to change together.
constexpr const char* kRevenueCurrency = "USD";
// Parts are numbered from 1, and the same number ends up in the slot keys.
constexpr int kCostumePartCount = 3;

// The result has an argument list even when `parameters` is empty, so an event that must go out
// with no arguments at all has to bypass this and use nullopt.
AnalyticsEvent Make(std::string name, VhParameterList parameters) {
  return {std::move(name), std::move(parameters)};
}

}  // namespace

int MissionValue(bool eventPlay, int missionOrder) {
  return eventPlay ? missionOrder : kNoMission;
}

AnalyticsEvent Install() {
  return {"install", std::nullopt};
}

AnalyticsEvent Launch() {
  return {"launch", std::nullopt};
}

AnalyticsEvent MachineInstall(int stage, int idx) {
  return Make("m_machine_install", {{"stage", stage}, {"idx", idx}});
}

AnalyticsEvent MachineOpen(int stage, int idx, int num) {
  return Make("m_machine_open", {{"stage", stage}, {"idx", idx}, {"num", num}});
}

AnalyticsEvent MachineUpgrade(int stage, int idx, int lv) {
  return Make("m_machine_upgrade", {{"stage", stage}, {"idx", idx}, {"lv", lv}});
}

// The time stays 64 bits wide here and in the offline and booster rewards, so callers need not
// narrow it.
AnalyticsEvent UpgradeClear(int stage, int order, int num, std::int64_t time, int mission) {
  return Make(
      "m_upgrade_clear",
      {{"stage", stage}, {"order", order}, {"num", num}, {"time", time}, {"mission", mission}});
}

AnalyticsEvent StageClear(int lv, int num) {
  return Make("m_stage_clear", {{"lv", lv}, {"num", num}});
}

// Stage 7 gives "m_chapter_clear_1_7" and stage 8 gives nullopt, so the caller must test the
// result before sending. There is no lower bound: 0 would still produce a name.
std::optional<AnalyticsEvent> ChapterClear(int stageLeft) {
  if (stageLeft > kLastChapterClearStage)
    return std::nullopt;
  // The braces make an empty list, not a missing one.
  return Make(fmt::format("m_chapter_clear_1_{}", stageLeft), {});
}

// Region 3 gives "m_region_clear_3". Unlike the chapter events there is no upper limit, so each
// new region number creates a new event name.
AnalyticsEvent RegionClear(int region) {
  return Make("m_region_clear_" + std::to_string(region), {});
}

AnalyticsEvent StageOpening(int idx) {
  return Make("m_stage_opening", {{"idx", idx}});
}

AnalyticsEvent Tutorial(int idx, int sequence) {
  return Make("m_tutorial", {{"idx", idx}, {"sequence", sequence}});
}

AnalyticsEvent TutorialFinish() {
  return {"m_tutorial_finish", std::nullopt};
}

AnalyticsEvent UseGem(int lv, int usegem, int usetype, int mission) {
  return Make("m_use_gem",
              {{"lv", lv}, {"usegem", usegem}, {"usetype", usetype}, {"mission", mission}});
}

// Here idx leads and stage comes last, while the machine events start with stage. The arguments
// are all plain ints, so a swapped pair still compiles and only shows up as wrong data.
AnalyticsEvent GoodsBuy(int idx, int usegem, int stage) {
  return Make("m_goods_buy", {{"idx", idx}, {"usegem", usegem}, {"stage", stage}});
}

AnalyticsEvent GoodsUpgrade(int idx, int usegem, int lv, int stage) {
  return Make("m_goods_upgrade", {{"idx", idx}, {"usegem", usegem}, {"lv", lv}, {"stage", stage}});
}

AnalyticsEvent CostumeLevelUp(int idx, int lv, int grade, int usegem, int stage) {
  return Make("m_costume_lv_up",
              {{"idx", idx}, {"lv", lv}, {"grade", grade}, {"usegem", usegem}, {"stage", stage}});
}

// Stage leads here but closes the list in CostumeLevelUp; a call copied from one to the other
// needs its arguments reordered.
AnalyticsEvent CostumeLevelReset(int stage, int idx, int lv, int grade) {
  return Make("m_costume_lv_reset", {{"stage", stage}, {"idx", idx}, {"lv", lv}, {"grade", grade}});
}

AnalyticsEvent CostumeComposeComplete(int stage, int idx, int grade) {
  return Make("m_costume_compose_complete", {{"stage", stage}, {"idx", idx}, {"grade", grade}});
}

AnalyticsEvent SuitcaseBuy(int stage, int idx, int buyType, int amount, int fixedGrade) {
  return Make("m_suitcase_buy", {{"stage", stage},
                                 {"idx", idx},
                                 {"buy_type", buyType},
                                 {"amount", amount},
                                 {"fixed_grade", fixedGrade}});
}

AnalyticsEvent HelperEnter(int stage, int mission, int cool) {
  return Make("m_helper_enter", {{"stage", stage}, {"mission", mission}, {"cool", cool}});
}

AnalyticsEvent HelperSelect(int stage, int mission, int listCount, int grade) {
  return Make(
      "m_helper_select",
      {{"stage", stage}, {"mission", mission}, {"list_count", listCount}, {"grade", grade}});
}

AnalyticsEvent MarketingSelect(int stage, int idx) {
  return Make("m_marketing_select", {{"stage", stage}, {"idx", idx}});
}

AnalyticsEvent OfflineReward(int lv, std::int64_t time, int mission) {
  return Make("m_offline_reward", {{"lv", lv}, {"time", time}, {"mission", mission}});
}

AnalyticsEvent BoosterReward(int lv, std::int64_t time, int mission) {
  return Make("m_booster_reward", {{"lv", lv}, {"time", time}, {"mission", mission}});
}

AnalyticsEvent AdSupplyReward(int stage, int rewardType, int abilityLv, int gemValue, int mission) {
  return Make("m_adsupply_reward", {{"stage", stage},
                                    {"reward_type", rewardType},
                                    {"ability_lv", abilityLv},
                                    {"gem_value", gemValue},
                                    {"mission", mission}});
}

AnalyticsEvent AdsReward(const std::string& idx, int stage, bool mainMode, int mission) {
  return Make("m_ads_reward", {{"idx", idx},
                               {"stage", stage},
                               {"type", mainMode ? "main" : "event"},
                               {"mission", mission}});
}

// Shifts four decimals in front of the point, drops the rest and shifts back: 0.12345 becomes
// 1234.5, then 1234, then 0.1234. Truncation goes toward zero, so an amount below 0.0001 is
// reported as 0.
double TruncateRevenue(double revenueUsd) {
  return std::trunc(revenueUsd * kRevenueScale) / kRevenueScale;
}

AnalyticsEvent AdImpression(const std::string& adSource, const std::string& adFormat,
                            double revenueUsd) {
  return Make("ad_impression", {{"ad_source", adSource},
                                {"ad_format", adFormat},
                                {"value", TruncateRevenue(revenueUsd)},
                                {"currency", kRevenueCurrency}});
}

AnalyticsEvent PurchasePopup(int idx, int lv) {
  return Make("m_purchase_popup", {{"idx", idx}, {"lv", lv}});
}

AnalyticsEvent PurchaseInapp(int stage, int idx, int count, const std::string& place, int mission) {
  return Make(
      "m_purchase_inapp",
      {{"stage", stage}, {"idx", idx}, {"count", count}, {"place", place}, {"mission", mission}});
}

// Takes idx before stage, the opposite of PurchaseInapp, though both are sent from the same place
// with the same values.
AnalyticsEvent PurchaseFirst(int idx, int stage, const std::string& place, int mission) {
  return Make("m_purchase_first",
              {{"idx", idx}, {"stage", stage}, {"place", place}, {"mission", mission}});
}

AnalyticsEvent PurchaseGemBonus(int stage, int idx) {
  return Make("m_purchase_gembonus", {{"stage", stage}, {"idx", idx}});
}

AnalyticsEvent PiggyBank(int stage, const std::string& place, int gemValue, int mission) {
  return Make("m_piggy_bank",
              {{"stage", stage}, {"place", place}, {"gem_value", gemValue}, {"mission", mission}});
}

AnalyticsEvent SeasonEnterDay(int theme, int count, int mainStage) {
  return Make("m_season_enter_day",
              {{"theme", theme}, {"count", count}, {"main_stage", mainStage}});
}

// Same parameters as SeasonEnterDay; the name alone tells the two apart.
AnalyticsEvent SeasonEnter(int theme, int count, int mainStage) {
  return Make("m_season_enter", {{"theme", theme}, {"count", count}, {"main_stage", mainStage}});
}

// The four fixed parameters come first and each worn costume then adds three more, so the list
// length varies: no costumes gives 4 entries, two costumes give 10.
AnalyticsEvent SeasonMission(int theme, int level, int count, int abilityLv,
                             const std::vector<WornCostume>& worn) {
  VhParameterList parameters{
      {"theme", theme}, {"level", level}, {"count", count}, {"ability_lv", abilityLv}};
  // Looping over parts on the outside sorts the output without touching `worn`. With part 3 listed
  // before part 1, the part 1 keys still come first. A part nobody wears adds no keys, and a
  // costume whose part is outside 1 to 3 is left out.
  for (int part = 1; part <= kCostumePartCount; ++part) {
    for (const WornCostume& costume : worn) {
      if (costume.part != part)
        continue;
      // Keys are built from the part, not from the position in `worn`, so two costumes of one part
      // would add the same three keys twice.
      parameters.emplace_back(fmt::format("costume_slot_{}_idx", part), costume.idx);
      parameters.emplace_back(fmt::format("costume_slot_{}_grade", part), costume.grade);
      parameters.emplace_back(fmt::format("costume_slot_{}_lv", part), costume.lv);
    }
  }
  return Make("m_season_mission", std::move(parameters));
}

// Level comes before count here and after it in SeasonExit.
AnalyticsEvent SeasonPass(int theme, int level, int count) {
  return Make("m_season_pass", {{"theme", theme}, {"level", level}, {"count", count}});
}

AnalyticsEvent SeasonExit(int theme, int count, int level) {
  return Make("m_season_exit", {{"theme", theme}, {"count", count}, {"level", level}});
}

}  // namespace analytics_catalogue
