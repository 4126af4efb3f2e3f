/*
 * Works out offline earnings, sends reward icons flying across the screen, judges merges and
 * prices, and refunds an ability on the No-Ads purchase. State comes from GameRoot and the
 * UiTables tables; where they are missing, the result is neutral, such as zero, false or nothing
 * done. PlayGoodsEffect can grant the reward, then passes through GoodsGetEffect to StartFlight,
 * whose object arrives in a callback. SetNoAds leads into the refund, which a saved counter limits
 * to one run. The stage-start clock needs SetDevicePrefs to have been called first and reads zero
 * until then.
 */
#include "core/project_utility_rewards.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <utility>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/prefs.h"
#include "engine/log/log.h"
#include "engine/math/saturate.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/general_tables.h"
#include "masterdata/stage_tables.h"
#include "platform/plugin_system.h"
#include "platform/varnholt_native.h"
#include "platform/vh_analytics_prop.h"
#include "platform/vh_parameter.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_message.h"
#include "ui/framework/ui_system.h"

namespace ProjectUtility {
namespace {

// Each copy of a line makes one portion per (production time + 10 s); values are scaled by 100
// so that the production time's hundredths take part in the division.
constexpr float kOfflineExtraSeconds = 10.0f;
constexpr float kHundredfold = 100.0f;
constexpr int kPercent = 100;
// A flight asked to sit over everything else.
constexpr int kTopFlightSortingOrder = 9999;
constexpr int kSlowGraphicFrameRate = 30;
constexpr int kNormalFrameRate = 60;
// Screens opened from here are never event variants.
constexpr int kNoEventStage = -1;

// Not owned. It is null until SetDevicePrefs is called, and the time lookup without arguments then
// returns 0.
engine::Prefs* devicePrefs = nullptr;

IUserDataMode* CurrentMode(GameRoot& root) {
  return root.UserData().CurMode;
}

// The flight from a template: under the UI root, keeping its local placement.
void StartFlight(const char* address, engine::Vec3 start, engine::Vec3 middle, engine::Vec3 end,
                 int goodsType, int goodsIdx, const engine::BigInteger& goodsCnt,
                 std::function<void()> OnEnd, float delay, const std::string& viewText,
                 bool isreward, bool underOrder, const std::string& ani) {
  engine::Runtime* runtime = engine::Runtime::Current();
  GameRoot* root = GameRoot::Instance();
  if (runtime == nullptr || root == nullptr) {
    return;
  }
  // The parent is kept as a handle because the UI root may be gone by the time the loaded object
  // arrives.
  engine::SceneObject* uiRoot = root->UISystem().UIRootT();
  engine::Handle<engine::SceneObject> parent =
      uiRoot != nullptr ? uiRoot->GetHandle() : engine::Handle<engine::SceneObject>();
  // The callback may run after this call has returned, so it captures copies of the amount and the
  // texts rather than the caller's references. It is mutable so that OnEnd can be moved out of it.
  runtime->GetAssets().Instantiate(
      address, [=, OnEnd = std::move(OnEnd)](engine::Handle<engine::SceneObject> made) mutable {
        engine::SceneObject* object = made.Get();
        if (object == nullptr) {
          return;  // the loader has logged it; the flight is skipped and OnEnd never runs
        }
        if (engine::SceneObject* ui = parent.Get()) {
          object->SetParent(ui, false);
        }
        // OnEnd is passed on to the effect here. On an instance without that component it is
        // dropped together with the callback.
        if (GoodEffect* effect = object->GetComponent<GoodEffect>()) {
          effect->Set(start, middle, end, goodsType, goodsIdx, goodsCnt, std::move(OnEnd), delay,
                      viewText, isreward, ani);
        }
        // The raised sorting order needs a canvas on the flight object itself; without one the
        // request has no effect.
        if (underOrder) {
          if (engine::Canvas* canvas = object->GetComponent<engine::Canvas>()) {
            canvas->SetSortingOrder(kTopFlightSortingOrder);
          }
        }
      });
}

}  // namespace

// ---- offline earnings ----

engine::BigInteger OfflineValueOf(const StageData& stage, const Varnholt::StageMachine& machines,
                                  std::int64_t timeSeconds, float staffFactor) {
  engine::BigInteger sum(0);
  // Turns the factor into whole percent by cutting, not rounding: 1.25 gives 125, and 1.259 gives
  // 125 as well.
  const engine::BigInteger staffPercent(engine::TruncateToInt(staffFactor * kHundredfold));
  for (const auto& [machineNum, slot] : stage.SlotState) {
    if (!slot || slot->SlotCountProperty.Value() <= 0) {
      continue;
    }
    // The level row is found by the slot's own SlotGroup and current level, not by the map key,
    // which goes unused in this loop.
    const Varnholt::StageMachineAlreadyData* level =
        Varnholt::StageMachineExtention::GetUpgradeData(machines, slot->SlotGroup,
                                                        slot->LevelProperty.Value());
    if (level == nullptr) {
      engine::Log().warn("offline earnings: machine {} has no level {}; it earns nothing",
                         slot->SlotGroup, slot->LevelProperty.Value());
      continue;
    }
    // The order of the steps is the rule: each division truncates what came before.
    engine::BigInteger v = level->ObjectValue * engine::BigInteger(slot->BuffProperty.Value()) *
                           engine::BigInteger(slot->SlotCountProperty.Value()) *
                           engine::BigInteger(timeSeconds) * engine::BigInteger(kPercent);
    // Example: object value 50, buff 2, 3 copies and 60 s make 1,800,000 after the factor 100. A
    // production time of 2.5 s gives the divisor (2.5 + 10) x 100 = 1250, so v is 1440. The added
    // 10 s also keep the divisor at 1000 or more for any non-negative production time.
    v /= engine::BigInteger(
        engine::TruncateToInt((slot->ProductionTime + kOfflineExtraSeconds) * kHundredfold));
    // Multiplying before dividing keeps the percentage exact up to the last cut: 1440 at 125
    // percent is 180,000 / 100 = 1800. Dividing first would cut 1440 down to 14.
    v *= staffPercent;
    v /= engine::BigInteger(kPercent);
    // Each machine is rounded down on its own before it is added, so the total can be lower than
    // one division over the whole sum would give.
    sum += v;
  }
  return sum;
}

// Gathers the live inputs for OfflineValueOf, which takes everything as parameters and so can be
// used without a running game. The time is passed on as it comes; no cap is applied here.
engine::BigInteger GetOfflineValue(std::int64_t timeSeconds) {
  GameRoot* root = GameRoot::Instance();
  const auto* machines = UiTables::Table<Varnholt::StageMachine>();
  if (root == nullptr || machines == nullptr || CurrentMode(*root) == nullptr) {
    return engine::BigInteger(0);
  }
  return OfflineValueOf(CurrentMode(*root)->GetStageData(), *machines, timeSeconds,
                        root->BuffSystem().GetValueForAllStaff());
}

// ---- reward flight ----

void PlayGoodsEffect(engine::Vec3 startPos, int rewardType, int rewardIdx,
                     const engine::BigInteger& value, bool isCenterStart,
                     std::function<void()> OnEnd, float delay, const std::string& viewText,
                     bool ispopup, bool reward, bool underOrder) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  float width = 0.0f;
  float height = 0.0f;
  // Without a mode both sizes stay 0, which leads into the camera fallback below.
  if (const InGameMode* mode = root->InGameSystem().GetInGame<InGameMode>()) {
    width = mode->CamPixelWidth;
    height = mode->CamPixelHeight;
  }
  // The mode reads the camera when it is created, before the floor's view has made one: then
  // the camera's size now, or a centre start would be the screen's corner.
  if (width <= 0.0f || height <= 0.0f) {
    if (const engine::CameraComponent* camera = engine::World::MainCamera()) {
      width = static_cast<float>(camera->Camera().PixelWidth());
      height = static_cast<float>(camera->Camera().PixelHeight());
    }
  }
  const engine::Vec3 end =
      root->GetRewardEndPos(static_cast<Config::RewardType>(rewardType), rewardIdx, ispopup);
  // Granted before the flight, so the reward stands even if the flight never shows.
  if (reward) {
    // The same reward flag is also passed on to the flight, so the effect can tell whether the
    // amount was granted here. With false this function only shows an animation and the balance is
    // untouched.
    root->UserData().SetReward(rewardType, rewardIdx, value, false);
  }
  // A centre start ignores startPos: a camera of 1080 x 1920 pixels gives (540, 960, 0). If no
  // size was found at all, the flight begins at (0, 0, 0).
  const engine::Vec3 start =
      isCenterStart ? engine::Vec3{width * 0.5f, height * 0.5f, 0.0f} : startPos;
  // The start is passed twice, as start and as middle point, so this path has no separate point to
  // travel through.
  GoodsGetEffect(start, start, end, rewardType, rewardIdx, value, std::move(OnEnd), delay, viewText,
                 reward, underOrder, "Show");
}

void GoodsGetEffect(engine::Vec3 worldStartPos, engine::Vec3 worldMiddlePos,
                    engine::Vec3 worldEndPos, int goodsType, int goodsIdx,
                    const engine::BigInteger& goodsCnt, std::function<void()> OnEnd, float delay,
                    const std::string& viewText, bool isreward, bool underOrder,
                    const std::string& ani) {
  StartFlight(GoodEffect::kGoodsAddress, worldStartPos, worldMiddlePos, worldEndPos, goodsType,
              goodsIdx, goodsCnt, std::move(OnEnd), delay, viewText, isreward, underOrder, ani);
}

// Differs from GoodsGetEffect only in the template address; changes to the flight itself belong in
// StartFlight, where both pick them up.
void PiggyGetEffect(engine::Vec3 worldStartPos, engine::Vec3 worldMiddlePos,
                    engine::Vec3 worldEndPos, int goodsType, int goodsIdx,
                    const engine::BigInteger& goodsCnt, std::function<void()> OnEnd, float delay,
                    const std::string& viewText, bool isreward, bool underOrder,
                    const std::string& ani) {
  StartFlight(GoodEffect::kPiggyAddress, worldStartPos, worldMiddlePos, worldEndPos, goodsType,
              goodsIdx, goodsCnt, std::move(OnEnd), delay, viewText, isreward, underOrder, ani);
}

void PackageGetEffect(engine::Vec3 worldEndPos, int packageIdx, std::function<void()> OnEnd) {
  engine::Runtime* runtime = engine::Runtime::Current();
  GameRoot* root = GameRoot::Instance();
  if (runtime == nullptr || root == nullptr) {
    return;
  }
  // Stays at the origin when there is no main camera; the flight is still started.
  engine::Vec3 start{};
  if (const engine::CameraComponent* camera = engine::World::MainCamera()) {
    // Whole-pixel halves: a width of 1081 gives 540, where PlayGoodsEffect would give 540.5.
    start = {static_cast<float>(camera->Camera().PixelWidth() / 2),
             static_cast<float>(camera->Camera().PixelHeight() / 2), 0.0f};
  }
  engine::SceneObject* uiRoot = root->UISystem().UIRootT();
  engine::Handle<engine::SceneObject> parent =
      uiRoot != nullptr ? uiRoot->GetHandle() : engine::Handle<engine::SceneObject>();
  // Follows the same steps as StartFlight but ends in SetPackage, which takes a package index
  // instead of goods and an amount. Nothing is granted on this path, and no sorting order is set.
  runtime->GetAssets().Instantiate(
      GoodEffect::kGoodsAddress,
      [=, OnEnd = std::move(OnEnd)](engine::Handle<engine::SceneObject> made) mutable {
        engine::SceneObject* object = made.Get();
        if (object == nullptr) {
          return;
        }
        if (engine::SceneObject* ui = parent.Get()) {
          object->SetParent(ui, false);
        }
        if (GoodEffect* effect = object->GetComponent<GoodEffect>()) {
          effect->SetPackage(start, start, worldEndPos, packageIdx, std::move(OnEnd), 0.0f);
        }
      });
}

// ---- collection, gems, No-Ads ----

bool isEnableMerge(int grade, int costumeidx) {
  // Mystic is turned away before the merge table is read, so adding a row for it would not make it
  // mergeable.
  if (grade == static_cast<int>(Config::CostumeGrade::Mystic)) {
    return false;
  }
  const auto* merges = UiTables::Table<Varnholt::CostumeMerge>();
  const Varnholt::CostumeMergeData* row = merges != nullptr ? merges->GetData(grade) : nullptr;
  GameRoot* root = GameRoot::Instance();
  if (row == nullptr || root == nullptr) {
    return false;
  }
  // The merge holds the target and at most two ingredients; a row asking for more (or none)
  // cannot be merged.
  constexpr int kMergeIngredientSlots = 2;
  if (row->costume_count() < 1 || row->costume_count() > kMergeIngredientSlots) {
    return false;
  }
  // The grade to count comes from the merge row, not from the grade argument, which only selects
  // that row.
  const int wantedGrade = row->costume_type_grade();
  // One match is set aside at the end: with costume_count 2, three matching costumes pass (3 - 1
  // >= 2) and two do not.
  int count = 0;
  const auto& owned = root->UserData().CostumeData;
  // Type 1 counts copies of this very costume, while type 2 accepts any costume for the same
  // parts. A new ingredient type needs its own case here, since unknown ones are refused.
  switch (row->ingredient_costume_type()) {
    case 1:
      count = static_cast<int>(std::count_if(owned.begin(), owned.end(), [&](const auto& c) {
        return c->CostumeIdx == costumeidx && c->CostumeGrade == wantedGrade;
      }));
      break;
    case 2: {
      const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
      const Varnholt::CostumeInfoData* target =
          infos != nullptr ? infos->GetData(costumeidx) : nullptr;
      if (target == nullptr) {
        return false;
      }
      count = static_cast<int>(std::count_if(owned.begin(), owned.end(), [&](const auto& c) {
        const Varnholt::CostumeInfoData* info = infos->GetData(c->CostumeIdx);
        // An owned costume without an info row is skipped rather than counted, because its parts
        // cannot be compared.
        return info != nullptr && info->parts() == target->parts() &&
               c->CostumeGrade == wantedGrade;
      }));
      break;
    }
    default:
      return false;
  }
  // The costume being merged is one of those counted.
  return count - 1 >= row->costume_count();
}

// Only reports the spending to analytics; taking the gems from the balance is not done here.
void ConsumeCashLog(int consumeCash, int idx) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get();
  if (analytics == nullptr) {
    return;
  }
  IUserDataMode* mode = CurrentMode(*root);
  // Stage 0 stands for "no play mode" in the event, so it mixes with a real stage 0 if there is
  // one.
  const int stage = mode != nullptr ? mode->GetStageData().StageIdx : 0;
  // The mission is -1 in the main game. Every other game type, None included, reports the event's
  // mission order.
  const int mission = root->CurGameType != GameType::Main
                          ? root->UserData().userEventData.MissionOrderProperty.Value()
                          : -1;
  analytics->AllEvent(
      IngameEventType::None, "m_use_gem",
      VhParameterList{VhParameter("lv", stage), VhParameter("usegem", consumeCash),
                      VhParameter("usetype", idx), VhParameter("mission", mission)});
}

void SetNoAds() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  // The flag and the boost are set again on each call, which makes repeating the call harmless to
  // them; the refund guards itself with its own counter.
  root->ShopSystem().NoAds = true;
  root->BoostSystem().SetInfiniteBoost();
  PurchaseNoAdsRefundAbility7();
}

void PurchaseNoAdsRefundAbility7() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  constexpr auto kGuard = Config::RecordCountKeys::PurchaseNoAdsRefundAbility7;
  if (user.GetRecordCount(kGuard) > 0) {
    return;
  }
  // Set and saved before anything is paid: the refund happens once even if nothing else is
  // saved with it.
  user.AddRecordCount(kGuard, 1);
  user.Save(false);

  // The guard is already counted at this point, so a player who does not own the ability, or whose
  // row is missing, gets no refund from a later call either.
  const auto ability =
      std::find_if(user.AbilityData.begin(), user.AbilityData.end(),
                   [](const auto& owned) { return owned && owned->Idx == AbilityBoostTimeIdx; });
  if (ability == user.AbilityData.end()) {
    return;
  }
  const auto* infos = UiTables::Table<Varnholt::AbilityInfo>();
  const Varnholt::AbilityInfoData* row =
      infos != nullptr ? infos->GetData(AbilityBoostTimeIdx) : nullptr;
  if (row == nullptr) {
    engine::Log().error("no AbilityInfo row {}: the No-Ads refund is skipped", AbilityBoostTimeIdx);
    return;
  }
  // The level-ups from 1 to L cost upgrade_cost + upgrade_cost_add x (i - 1) each, summed in
  // closed form so no level or cost can overflow it.
  const std::int64_t steps = std::max(0, (*ability)->LevelProperty.Value() - 1);
  // Example: unlock 100, upgrade 50, increase 10, level 4. That is 3 steps, so 100 + 3 x 50 + 10 x
  // (3 x 2 / 2) = 280, the same as 100 + 50 + 60 + 70. At level 1 or below the steps are 0 and
  // only the unlock cost is returned. The steps are 64-bit because their product would not fit in
  // 32 bits at high levels.
  engine::BigInteger refund =
      engine::BigInteger(row->unlock_cost()) +
      engine::BigInteger(steps) * engine::BigInteger(row->upgrade_cost()) +
      engine::BigInteger(row->upgrade_cost_add()) * engine::BigInteger(steps * (steps - 1) / 2);
  // Gems are 32-bit; a larger refund is paid up to the limit instead of being refused.
  const engine::BigInteger most(std::numeric_limits<int>::max());
  if (refund > most) {
    refund = most;
  }

  (*ability)->LevelProperty.Set(row->max_level());
  // The refund was worked out before the level was raised to its maximum. With the two swapped,
  // the player would be paid for levels never bought.
  user.SetReward(static_cast<int>(Config::RewardType::Currency),
                 static_cast<int>(Config::CurrencyID::Cash), refund, true);
  // The callback holds its own copy of the refund, after the cap, so the popup shows exactly what
  // was paid even if it opens later.
  root->UISystem().OpenUI<PopupMessage>(
      [refund](PopupMessage* popup) {
        popup->Show(UiTables::Text("str_popup_levelreset_title"),
                    UiTables::Text("str_noads_refund_gem"), Config::RewardType::Currency,
                    static_cast<int>(Config::CurrencyID::Cash), refund, {}, "str_confirm", true);
      },
      {}, true, kNoEventStage);
}

// ---- device options ----

void Vibrate() {
  GameRoot* root = GameRoot::Instance();
  // Without a root the player's setting is unknown, and the device stays still.
  if (root != nullptr && root->UserData().Vib) {
    VarnholtNative::Vibrate();
  }
}

void SlowGraphic(bool isOn) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  // The choice is stored and saved even when no runtime exists; only the frame rate change depends
  // on one.
  root->UserData().SlowGraphic = isOn;
  if (engine::Runtime* runtime = engine::Runtime::Current()) {
    runtime->SetTargetFrameRate(isOn ? kSlowGraphicFrameRate : kNormalFrameRate);
  }
  root->UserData().Save(false);
}

// The pointer is kept without ownership: the caller must keep the preferences alive or pass null
// before destroying them.
void SetDevicePrefs(engine::Prefs* prefs) {
  devicePrefs = prefs;
}

engine::Prefs* DevicePrefs() {
  return devicePrefs;
}

// A result of 0 can mean that no preferences are set, that the stored time is unusable, or that
// less than a second has passed. Callers cannot tell these apart.
std::int64_t GetDiffTimeByStageStartTime() {
  if (devicePrefs == nullptr) {
    return 0;
  }
  return GetDiffTimeByStageStartTime(*devicePrefs, ::TimeSystem::GetCurTime());
}

std::int64_t GetDiffTimeByStageStartTime(const engine::Prefs& prefs, engine::DateTime now) {
  const std::string text = prefs.GetString(SAVE_STAGE_CLEAR_TIME_KEY);
  std::int64_t stored = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // Parsing stops at the first character that is not part of the number without reporting an
  // error: "123abc" yields 123. Comparing end with last below is what rejects such text.
  const auto [end, error] = std::from_chars(first, last, stored);
  // Ticks outside the calendar are damage too; they would also overflow the difference.
  if (text.empty() || error != std::errc() || end != last || stored < 0 ||
      stored > engine::DateTime::kMaxTicks) {
    return 0;
  }
  // Whole seconds, with the fraction cut off. If the clock now stands before the stored time the
  // result is negative: 90 s ahead gives -90.
  return (now.Ticks() - stored) / engine::DateTime::kTicksPerSecond;
}

// ---- texts and icons ----

std::string GetThousandCommaText(std::int64_t data) {
  if (data == 0) {
    return "0";
  }
  // No language of the game has its own grouping convention here: "," for all.
  constexpr char kGroupSeparator = ',';
  constexpr std::size_t kGroupDigits = 3;
  const bool negative = data < 0;
  // Negating in unsigned arithmetic handles the smallest 64-bit value, whose magnitude does not
  // fit the signed type; plain -data would overflow there.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(data) : static_cast<std::uint64_t>(data);
  const std::string digits = std::to_string(magnitude);
  std::string text = negative ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: 1234567 gets one before the 2
    // (six left) and one before the 5 (three left), giving 1,234,567. The check on i keeps 123456
    // from starting with a comma.
    if (i != 0 && (digits.size() - i) % kGroupDigits == 0) {
      text += kGroupSeparator;
    }
    text += digits[i];
  }
  return text;
}

std::optional<SpriteRef> GetRewardIconImg(int type, int idx) {
  Config* config = Config::Instance();
  if (config == nullptr) {
    return std::nullopt;
  }
  switch (static_cast<Config::RewardType>(type)) {
    case Config::RewardType::Item: {
      const auto* items = UiTables::Table<Varnholt::ItemInfo>();
      const Varnholt::ItemInfoData* row = items != nullptr ? items->GetData(idx) : nullptr;
      // Only the dynamic images are searched; GetItemImg also tries the shop images, so the two
      // can differ for the same item.
      return row != nullptr ? config->GetDynamicImg(row->icon()) : std::nullopt;
    }
    case Config::RewardType::Currency: {
      GameRoot* root = GameRoot::Instance();
      // The running game type selects the currency picture, so the same idx can give another image
      // during an event. Without a root the main picture is requested.
      const bool eventPlay = root != nullptr && root->CurGameType == GameType::Event;
      return config->GetCurrencyImg(static_cast<Config::CurrencyID>(idx), eventPlay);
    }
    default:
      return std::nullopt;
  }
}

std::optional<SpriteRef> GetItemImg(int idx) {
  Config* config = Config::Instance();
  const auto* items = UiTables::Table<Varnholt::ItemInfo>();
  const Varnholt::ItemInfoData* row = items != nullptr ? items->GetData(idx) : nullptr;
  if (config == nullptr || row == nullptr) {
    return std::nullopt;
  }
  // The same icon name is tried in the dynamic images first and in the shop images second, so a
  // name present in both gives the dynamic one.
  if (auto sprite = config->GetDynamicImg(row->icon())) {
    return sprite;
  }
  return config->GetDynamicShop(row->icon());
}

// ---- helpers without callers ----

std::string GetRewardString(int rewardType, int rewardIdx) {
  // Other reward types give an empty string, the same as a currency without a row, so an empty
  // result is not proof of a wrong type.
  if (static_cast<Config::RewardType>(rewardType) != Config::RewardType::Currency) {
    return {};
  }
  const auto* currencies = UiTables::Table<Varnholt::Currency>();
  const Varnholt::CurrencyData* row =
      currencies != nullptr ? currencies->GetData(rewardIdx) : nullptr;
  return row != nullptr ? UiTables::Text(row->name()) : std::string();
}

bool CheckCost(Config::CurrencyID currency, const engine::BigInteger& price) {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return false;
  }
  // Cash belongs to the player as a whole, while money belongs to the current mode and cannot be
  // spent without one. A balance equal to the price is enough, and nothing is deducted here.
  switch (currency) {
    case Config::CurrencyID::Cash:
      // Widened to a big integer so that a price beyond the range of the gem balance is still
      // compared correctly.
      return engine::BigInteger(root->UserData().Cash.Value()) >= price;
    case Config::CurrencyID::Money: {
      IUserDataMode* mode = CurrentMode(*root);
      return mode != nullptr && mode->Money().Value() >= price;
    }
  }
  return false;
}

bool CheckCashPromotion() {
  GameRoot* root = GameRoot::Instance();
  const auto* define = UiTables::Table<Varnholt::Define>();
  const auto* row = define != nullptr
                        ? define->GetData(std::string("Shop_currency_gem_promotion_switch"))
                        : nullptr;
  // The promotion needs a positive switch value and no recorded purchase; a missing table or row
  // counts as switched off.
  return root != nullptr && row != nullptr && row->value() > 0 &&
         root->UserData().GetRecordCount(Config::RecordCountKeys::PromotionPurchased) == 0;
}

int PercentCalculation(std::int64_t part, std::int64_t total) {
  if (total == 0) {
    return 0;
  }
  // Dividing as doubles keeps the fraction until the end: 1 of 3 is 33.3 and becomes 33. The clamp
  // comes before the cast because converting a double outside the int range is undefined.
  const double percent =
      static_cast<double>(part) / static_cast<double>(total) * static_cast<double>(kPercent);
  return static_cast<int>(std::clamp(percent, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

std::int64_t RemainCalculatetime(std::int64_t limitSeconds, engine::DateTime startTime) {
  const std::int64_t elapsed =
      (::TimeSystem::GetCurTime().Ticks() - startTime.Ticks()) / engine::DateTime::kTicksPerSecond;
  // Not held at zero: a limit of 60 s leaves 15 after 45.9 s, since the elapsed time is cut to 45,
  // and -10 after 70 s. A start time in the future leaves more than the limit.
  return limitSeconds - elapsed;
}

engine::BigInteger CurFacilitySumValue() {
  return engine::BigInteger(0);
}

void CloseActionNotiSequence() {
  // Nothing ever queues a notice action, so there is nothing to run.
}

void GotoShop(int currency) {
  static_cast<void>(currency);
}

}  // namespace ProjectUtility
