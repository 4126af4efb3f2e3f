#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/config.h"
#include "core/sprite_atlas.h"
#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "engine/time/date_time.h"

namespace engine {
class Prefs;
}
namespace Varnholt {
class StageMachine;
}
class StageData;

// Game-wide rules and helpers with no state of their own: offline earnings, the reward flight
// to the HUD, the costume merge test, gem-spend analytics, the No-Ads grant, device options and
// small text and icon lookups. They reach the systems through the game root and the master data
// through UiTables.
namespace ProjectUtility {

// Device-preference key: game-clock ticks, as decimal text, at the start of the current stage.
inline constexpr std::string_view SAVE_STAGE_CLEAR_TIME_KEY = "save_stage_clear_time";
// Device-preference key; nothing reads or writes it.
inline constexpr std::string_view SAVE_MAX_TOGGLE = "save_max_toggle";
// The booster-time ability (AbilitySystem::AbilityType BoosterTime), refunded by No-Ads.
inline constexpr int AbilityBoostTimeIdx = 7;

// ---- offline earnings ----

// The money the current stage earns in timeSeconds without the player. Not capped: callers
// pass a capped time.
engine::BigInteger GetOfflineValue(std::int64_t timeSeconds);
// The same rule over a given stage and staff factor (BuffSystem::GetValueForAllStaff), reading
// each line's value at its level from the derived machine upgrade table.
engine::BigInteger OfflineValueOf(const StageData& stage, const Varnholt::StageMachine& machines,
                                  std::int64_t timeSeconds, float staffFactor);

// ---- reward flight ----

// Flies a reward icon to its HUD target. With reward set the reward is granted at once
// (without a HUD refresh: the HUD catches up when the icon lands). With isCenterStart the icon
// starts at the centre of the play mode's camera instead of startPos.
void PlayGoodsEffect(engine::Vec3 startPos, int rewardType, int rewardIdx,
                     const engine::BigInteger& value, bool isCenterStart,
                     std::function<void()> OnEnd = {}, float delay = 0.0f,
                     const std::string& viewText = {}, bool ispopup = false, bool reward = false,
                     bool underOrder = false);
// The flight objects; they grant nothing. A flight whose template fails to load shows nothing
// and never calls OnEnd.
void GoodsGetEffect(engine::Vec3 worldStartPos, engine::Vec3 worldMiddlePos,
                    engine::Vec3 worldEndPos, int goodsType, int goodsIdx,
                    const engine::BigInteger& goodsCnt, std::function<void()> OnEnd, float delay,
                    const std::string& viewText, bool isreward, bool underOrder,
                    const std::string& ani);
void PiggyGetEffect(engine::Vec3 worldStartPos, engine::Vec3 worldMiddlePos,
                    engine::Vec3 worldEndPos, int goodsType, int goodsIdx,
                    const engine::BigInteger& goodsCnt, std::function<void()> OnEnd, float delay,
                    const std::string& viewText, bool isreward, bool underOrder,
                    const std::string& ani);
void PackageGetEffect(engine::Vec3 worldEndPos, int packageIdx, std::function<void()> OnEnd);

// ---- collection, gems, No-Ads ----

// Whether the player owns enough costumes to merge one of this grade and costume row.
bool isEnableMerge(int grade, int costumeidx);
// Sends "m_use_gem"; idx is a VhAnalyticsProp::LogCostCashType.
void ConsumeCashLog(int consumeCash, int idx);
// No-Ads on, the boost made permanent, and the one-time refund of the booster-time ability.
void SetNoAds();
// Once per player: the gems spent on the booster-time ability come back, and it is maxed.
void PurchaseNoAdsRefundAbility7();

// ---- device options ----

void Vibrate();
// Stores the option, runs at 30 frames per second when on (60 when off) and asks for a save.
void SlowGraphic(bool isOn);

// The device preferences of the data folder; the game root installs its own at start. Until
// then every key reads as missing.
void SetDevicePrefs(engine::Prefs* prefs);
engine::Prefs* DevicePrefs();
// Whole seconds since the current stage started (SAVE_STAGE_CLEAR_TIME_KEY); 0 when the key
// is missing or damaged.
std::int64_t GetDiffTimeByStageStartTime();
std::int64_t GetDiffTimeByStageStartTime(const engine::Prefs& prefs, engine::DateTime now);

// ---- texts and icons ----

// "0" for 0, else the digits grouped by thousands with ",".
std::string GetThousandCommaText(std::int64_t data);
// Item: the item's icon; Currency: the money or gem icon (the event money in event play).
std::optional<SpriteRef> GetRewardIconImg(int type, int idx);
// The item's dynamic-atlas icon, else its shop-atlas icon; none without an item row.
std::optional<SpriteRef> GetItemImg(int idx);

// ---- helpers without callers ----

// The localised name of a currency; empty for anything else.
std::string GetRewardString(int rewardType, int rewardIdx);
// Whether the gems (Cash) or the current mode's money cover the price.
bool CheckCost(Config::CurrencyID currency, const engine::BigInteger& price);
// The gem promotion is switched on and has never been bought.
bool CheckCashPromotion();
// part / total x 100, truncated; 0 for a total of 0.
int PercentCalculation(std::int64_t part, std::int64_t total);
// limitSeconds minus the whole seconds since startTime on the game clock.
std::int64_t RemainCalculatetime(std::int64_t limitSeconds, engine::DateTime startTime);
engine::BigInteger CurFacilitySumValue();
void CloseActionNotiSequence();
// The HUD's currency buttons call it; it has nothing to open.
void GotoShop(int currency);

}  // namespace ProjectUtility
