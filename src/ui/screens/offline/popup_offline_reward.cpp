/*
 * Builds the offline reward popup, fills it for each return of the player and pays the earned
 * money at most once per offer. Build lays out the nodes and hands the views to the popup as
 * handles, OnCreate wires the ad button and the frame art, and Set then works out time, maximum
 * and money for one offer. Closing leads through Hide to Pay, which grants PayableAmount; a
 * successful ad raises the doubling flag first and then takes the same path. The flags paid_ and
 * adPending_ and the counter offer_ are renewed together in Set and decide whether a later tap, ad
 * answer or close still has an effect.
 */
#include "ui/screens/offline/popup_offline_reward.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/math/saturate.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "platform/analytics_catalogue.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "platform/vh_max_prop.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/ability_system.h"
#include "ui/framework/components/fitted_text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr const char* kMaxTimeKey = "offline_reward_max_time";
constexpr const char* kFrameSprite = "Food_Frame_Order";
// Ability factors are applied in whole hundredths.
constexpr float kHundredfold = 100.0f;
// The same hundred as an integer: PayableAmount divides a BigInteger by it, so the sum itself
// never passes through floating point.
constexpr int kPercent = 100;

constexpr engine::Color kHeader{0.36f, 0.56f, 0.80f, 1.0f};
constexpr engine::Color kCard{0.96f, 0.86f, 0.70f, 1.0f};
constexpr engine::Color kTrack{0.80f, 0.70f, 0.56f, 1.0f};
constexpr engine::Color kCollect{0.45f, 0.74f, 0.36f, 1.0f};
constexpr engine::Color kDouble{0.95f, 0.62f, 0.22f, 1.0f};

// The result can be null, so the callers here test it before use.
GameRoot* Root() {
  return GameRoot::Existing();
}

// Null without a root; Pay then skips the login stamp.
IUserDataMode* CurMode() {
  GameRoot* root = Root();
  return root != nullptr ? root->UserData().CurMode : nullptr;
}

// Without a root this gives 0, which Set and PayableAmount read as "ability not owned": the line
// is hidden and no factor is applied.
float AbilityValue(AbilitySystem::AbilityType type) {
  GameRoot* root = Root();
  return root != nullptr ? root->AbilitySystem().GetAbilityBuffValue(type) : 0.0f;
}

void SetText(engine::Text* text, const std::string& value) {
  if (text != nullptr) {
    text->SetText(value);
  }
}

// "x1.5": the factor with no trailing zeros.
std::string Factor(double value) {
  return fmt::format("x{}", value);
}

// A missing sprite still leaves an Image on the node, so a failed lookup costs the drawing and not
// the layout. Raycasts are off so that an icon on a button does not take the button's tap.
engine::Image& Sprite(engine::SceneObject& node, const std::optional<SpriteRef>& sprite) {
  auto& image = node.AddComponent<engine::Image>();
  if (sprite) {
    image.SetSprite(sprite->atlas, sprite->name);
  }
  image.SetRaycastTarget(false);
  return image;
}

// IsCreate is asked first, so Instance is not touched before the config exists; the caller then
// gets an empty result and draws without a sprite.
std::optional<SpriteRef> Lookup(std::string_view name) {
  return Config::IsCreate() ? Config::Instance()->GetImgAll(name) : std::nullopt;
}

std::optional<SpriteRef> AbilityIcon(std::string_view name) {
  return Config::IsCreate() ? Config::Instance()->GetAilityImg(name) : std::nullopt;
}

// An ability's line under the reward: its frame and icon, and its factor beside it.
engine::SceneObject& AbilityLine(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                                 const char* name, float x, const char* icon,
                                 PopupOfflineReward& popup, engine::Handle<engine::Text>& factor) {
  // Each line is 220 wide and the two callers place them at -130 and 130, so they span -240 to -20
  // and 20 to 240 within the 520 wide row.
  engine::SceneObject& line = b.Node(parent, name, RectSpec::Centered({220.0f, 80.0f}, {x, 0.0f}));
  engine::SceneObject& frame =
      b.Node(line, "Frame", RectSpec::At({0.0f, 0.5f}, {76.0f, 76.0f}, {40.0f, 0.0f}));
  // The frame starts without a sprite. It is remembered here because OnCreate picks the frame art
  // later and gives it to every image in this list.
  popup.AbilityFrameImgs.push_back(&Picture(frame, nullptr, engine::Color::White()));
  Sprite(b.Node(frame, "Icon", RectSpec::Centered({60.0f, 60.0f})), AbilityIcon(icon));
  // The parameter refers to one of the popup's own handles, so this assignment is what lets Set
  // write the factor later.
  factor =
      &Label(b.Node(line, "Factor", RectSpec::At({0.0f, 0.5f}, {130.0f, 60.0f}, {150.0f, 0.0f})),
             34.0f, kInk);
  return line;
}

void Build(Varnholt::ScreenBuilder& b, PopupOfflineReward& popup) {
  engine::SceneObject& root = b.Root();
  // The dimmer takes every tap, so the floor under the popup does not react.
  Picture(b.Node(root, "Dimmer"), nullptr, kDimmer, true);

  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered({620.0f, 860.0f}));
  Picture(panel, nullptr, kPanel, true);
  engine::SceneObject& header =
      b.Node(panel, "Header", RectSpec::At({0.5f, 1.0f}, {620.0f, 104.0f}, {0.0f, -52.0f}));
  Picture(header, nullptr, kHeader);
  auto& title = Label(b.Node(header, "Title", RectSpec::Centered({560.0f, 90.0f})), 40.0f,
                      engine::Color::White());
  title.Owner().AddComponent<LocalizeString>().keyLocalize = "str_offline_title";

  popup.descText =
      &Label(b.Node(panel, "Desc", RectSpec::At({0.5f, 1.0f}, {560.0f, 80.0f}, {0.0f, -160.0f})),
             28.0f, kInk);

  // The money earned, large, on its card.
  engine::SceneObject& card =
      b.Node(panel, "RewardCard", RectSpec::At({0.5f, 1.0f}, {520.0f, 150.0f}, {0.0f, -290.0f}));
  Picture(card, nullptr, kCard);
  Sprite(b.Node(card, "MoneyIcon", RectSpec::At({0.0f, 0.5f}, {100.0f, 100.0f}, {80.0f, 0.0f})),
         Lookup("Currency_Money"));
  popup.RewardText = &Label(
      b.Node(card, "RewardText", RectSpec::At({0.0f, 0.5f}, {340.0f, 110.0f}, {310.0f, 0.0f})),
      64.0f, kInk);

  // Time away over the maximum, with the gauge between.
  engine::SceneObject& time =
      b.Node(panel, "Time", RectSpec::At({0.5f, 1.0f}, {520.0f, 110.0f}, {0.0f, -440.0f}));
  popup.TimeText = &Label(
      b.Node(time, "TimeText", RectSpec::At({0.0f, 1.0f}, {250.0f, 44.0f}, {125.0f, -22.0f})),
      28.0f, kInk);
  popup.MaxTimeText = &Label(
      b.Node(time, "MaxTimeText", RectSpec::At({1.0f, 1.0f}, {250.0f, 44.0f}, {-125.0f, -22.0f})),
      28.0f, kInk);
  engine::SceneObject& gauge = b.Node(time, "RewardTimeProgress",
                                      RectSpec::At({0.5f, 0.0f}, {520.0f, 34.0f}, {0.0f, 24.0f}));
  Picture(gauge, nullptr, kTrack);
  engine::SceneObject& fillArea = b.Node(gauge, "FillArea");
  RectSpec fillRect = RectSpec::Stretch();
  // With its right anchor moved to the left edge the fill starts with no width; the slider that
  // receives this rect below drives it.
  fillRect.anchorMax = {0.0f, 1.0f};
  engine::SceneObject& fill = b.Node(fillArea, "Fill", fillRect);
  Sprite(fill, Lookup("Common_Progress_Gauge"));
  auto& slider = gauge.AddComponent<engine::Slider>();
  slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
  // The gauge only displays the time, so the player must not be able to drag it.
  slider.SetInteractable(false);
  popup.RewardTimeProgress = &slider;
  // The maximum's caption, with the badge beside it once the maximum is reached.
  Label(b.Node(time, "MaxCaption", RectSpec::At({1.0f, 1.0f}, {250.0f, 30.0f}, {-125.0f, 12.0f})),
        22.0f, kInk)
      .Owner()
      .AddComponent<LocalizeString>()
      .keyLocalize = "str_max";
  engine::SceneObject& reddot =
      b.Node(time, "maxReddot", RectSpec::At({1.0f, 1.0f}, {30.0f, 30.0f}, {-60.0f, 12.0f}));
  Sprite(reddot, Lookup("HUD_Reddot"));
  // The badge is built visible; Set shows or hides it for each offer.
  popup.maxReddot = &reddot;

  // The owned abilities that change this reward.
  engine::SceneObject& abilities =
      b.Node(panel, "Abilities", RectSpec::At({0.5f, 1.0f}, {520.0f, 90.0f}, {0.0f, -580.0f}));
  popup.AbilityObj =
      &AbilityLine(b, abilities, "AbilityObj", -130.0f, "Ability_Icon_4", popup, popup.AbilityText);
  popup.AbilityTimeObj = &AbilityLine(b, abilities, "AbilityTimeObj", 130.0f, "Ability_Icon_6",
                                      popup, popup.AbilityTimeText);

  // Collect closes (and pays); the ad button doubles first.
  engine::SceneObject& collect =
      b.Node(panel, "CollectBtn", RectSpec::At({0.5f, 0.0f}, {250.0f, 100.0f}, {-140.0f, 90.0f}));
  Picture(collect, nullptr, kCollect, true);
  // This handle is not declared by the popup itself but comes from its base class, and OnCreate
  // here wires only the ad button.
  popup.closeBtn = &collect.AddComponent<engine::Button>();
  Label(b.Node(collect, "Label", RectSpec::Centered({230.0f, 90.0f})), 34.0f,
        engine::Color::White())
      .Owner()
      .AddComponent<LocalizeString>()
      .keyLocalize = "str_offline_collect";

  // Both buttons are 250 wide and sit 140 either side of the centre, which leaves a gap of 30
  // between them.
  engine::SceneObject& twice =
      b.Node(panel, "DoubleBtn", RectSpec::At({0.5f, 0.0f}, {250.0f, 100.0f}, {140.0f, 90.0f}));
  Picture(twice, nullptr, kDouble, true);
  popup.DoubleBtn = &twice.AddComponent<engine::Button>();
  Sprite(b.Node(twice, "AdIcon", RectSpec::At({0.0f, 0.5f}, {56.0f, 56.0f}, {40.0f, 0.0f})),
         Lookup("HUD_Icon_Ad"));
  Label(b.Node(twice, "Label", RectSpec::At({0.0f, 0.5f}, {170.0f, 90.0f}, {155.0f, 0.0f})), 34.0f,
        engine::Color::White())
      .Owner()
      .AddComponent<LocalizeString>()
      .keyLocalize = "str_offline_double";

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupOfflineReward::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupOfflineReward>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupOfflineReward::OnCreate() {
  UIBase::OnCreate();
  // The listener holds a handle instead of a raw pointer, so a click that arrives after the popup
  // is gone finds null and does nothing.
  if (engine::Button* button = DoubleBtn.Get()) {
    button->OnClick().AddListener([self = engine::Handle<PopupOfflineReward>(this)] {
      if (PopupOfflineReward* popup = self.Get()) {
        popup->OnClickDoubleReward();
      }
    });
  }
  fitted_text::Set(descText.Get(), UiTables::Text("str_offline_desc"), 28.0f, 2);
  // The frames are of the stage's own atlas; before it has loaded the shared drawing stands in.
  std::optional<SpriteRef> frame =
      Config::IsCreate() ? Config::Instance()->GetStageImg(kFrameSprite) : std::nullopt;
  if (!frame) {
    frame = Lookup(kFrameSprite);
  }
  // If neither atlas had the frame, the images keep the plain look they were built with.
  for (const engine::Handle<engine::Image>& handle : AbilityFrameImgs) {
    if (engine::Image* image = handle.Get(); image != nullptr && frame) {
      image->SetSprite(frame->atlas, frame->name);
    }
  }
}

void PopupOfflineReward::Set(int seconds) {
  // A second return while the first offer is still on screen: that money was earned, so it is
  // paid now rather than replaced.
  if (!paid_) {
    // This must run before anything below is overwritten, because PayableAmount reads the money,
    // the doubling flag and the ability factor of the earlier offer.
    Pay();
  }
  // From here on, an ad answer that was requested for the previous offer no longer matches and is
  // dropped.
  ++offer_;
  paid_ = false;
  adPending_ = false;
  // A clock set back gives no time away, never a negative one.
  offlineTime = std::max(0, seconds);
  isDoubleReward = false;

  // A missing setting counts as 0, which ends in a full gauge and a visible badge.
  int max = Varnholt::DefineValue(kMaxTimeKey).value_or(0);
  const float stretch = AbilityValue(AbilitySystem::AbilityType::OfflineTime);
  Varnholt::Utility::SetActiveCheck(AbilityTimeObj, stretch > 0.0f);
  // The ability value is in hundredths: 150 shows as x1.5 and turns a maximum of 7200 seconds into
  // 10800. At 0 the line is hidden and the maximum stays as set.
  if (stretch > 0.0f) {
    SetText(AbilityTimeText.Get(), Factor(static_cast<double>(stretch) / kHundredfold));
    max = engine::TruncateToInt(stretch * static_cast<float>(max) / kHundredfold);
  }
  maxTime_ = max;
  if (engine::Slider* bar = RewardTimeProgress.Get()) {
    // A maximum of 0 (a broken setting) shows a full gauge instead of dividing by it.
    bar->SetValueWithoutNotify(
        max > 0 ? std::min(1.0f, static_cast<float>(offlineTime) / static_cast<float>(max)) : 1.0f);
  }
  SetText(TimeText.Get(), Varnholt::Utility::GetTimeStringFormattingTwoDigit(offlineTime));
  SetText(MaxTimeText.Get(), Varnholt::Utility::GetTimeStringFormattingTwoDigit(std::max(0, max)));

  // The shown money is the plain reward. Doubling and the ability factor are left out here and
  // applied in PayableAmount, so they cannot be counted twice.
  RewardValue = ProjectUtility::GetOfflineValue(offlineTime);
  fitted_text::Set(RewardText.Get(), Varnholt::Utility::CalculateMoneyToString(RewardValue), 64.0f);

  // Unlike the time ability this value is already a factor, so 1.5 means one and a half times. It
  // is kept in a field so that the payment uses the same factor the player was shown.
  AbilityBuff = AbilityValue(AbilitySystem::AbilityType::OfflineRewardValue);
  Varnholt::Utility::SetActiveCheck(AbilityObj, AbilityBuff > 0.0f);
  SetText(AbilityText.Get(), Factor(static_cast<double>(AbilityBuff)));

  // The comparison uses the stretched maximum: after 8000 seconds away the badge shows for a
  // maximum of 7200 but not for 10800.
  Varnholt::Utility::SetActiveCheck(maxReddot, offlineTime >= max);
}

void PopupOfflineReward::OnClickDoubleReward() {
  // One ad per offer, and none once the popup is on its way out.
  if (!IsOpen() || paid_ || adPending_) {
    return;
  }
  GameRoot* root = Root();
  VhMaxProp* ads = root != nullptr ? root->PluginSystem().ADProp.get() : nullptr;
  if (ads == nullptr) {
    engine::Log().warn("offline reward: no ad service");
    return;
  }
  // Set before the call, so that an answer given from within ShowRewardAD clears the flag
  // afterwards and does not leave it stuck.
  adPending_ = true;
  // The number is copied into the callback, which can then tell whether the popup has moved on to
  // another offer in the meantime.
  const std::uint64_t offer = offer_;
  ads->ShowRewardAD(VhMaxProp::AdRewardType::Offline, [self =
                                                           engine::Handle<PopupOfflineReward>(this),
                                                       offer](bool success) {
    PopupOfflineReward* popup = self.Get();
    if (popup == nullptr || popup->offer_ != offer) {
      return;
    }
    // Cleared before the success test, so a failed or cancelled ad leaves the button usable for
    // another try on the same offer.
    popup->adPending_ = false;
    // The player may have collected while the ad was pending; that offer is already paid, so the
    // answer must not double or report it.
    if (!success || popup->paid_) {
      return;
    }
    // The root is fetched again because time has passed since the tap. Reporting is optional:
    // without analytics the reward is still doubled, and without a play mode the stage is reported
    // as 0.
    if (GameRoot* live = Root(); live != nullptr && live->PluginSystem().AnalyticsProp) {
      IUserDataMode* mode = live->UserData().CurMode;
      const int stage = mode != nullptr ? mode->GetStageData().StageIdx : 0;
      const AnalyticsEvent event = analytics_catalogue::OfflineReward(
          stage, popup->offlineTime,
          analytics_catalogue::MissionValue(
              live->CurGameType != GameType::Main,
              live->UserData().userEventData.MissionOrderProperty.Value()));
      live->PluginSystem().AnalyticsProp->AllEvent(IngameEventType::None, event.name, event.args);
    }
    // The flag must be up before Hide, since Hide pays straight away and PayableAmount reads it.
    popup->isDoubleReward = true;
    popup->Hide();
  });
}

engine::BigInteger PopupOfflineReward::PayableAmount() const {
  engine::BigInteger amount = RewardValue;
  if (isDoubleReward) {
    amount *= engine::BigInteger(2);
  }
  // The factor becomes whole hundredths, so the multiplication stays in integers. With a reward of
  // 1001 and a factor of 1.5 this gives 1001 * 150 / 100 = 1501, the fraction dropped; doubled
  // first, it is 2002 * 150 / 100 = 3003. Multiplying before dividing keeps the loss below one
  // unit.
  if (AbilityBuff > 0.0f) {
    amount *= engine::BigInteger(engine::TruncateToInt(AbilityBuff * kHundredfold));
    amount /= engine::BigInteger(kPercent);
  }
  return amount;
}

void PopupOfflineReward::Hide() {
  // A tap or a back key that lands while the popup is already closing pays nothing more.
  if (!IsOpen()) {
    return;
  }
  UIBase::Hide();
  Pay();
}

void PopupOfflineReward::Pay() {
  // The flag starts out true, so a popup closed before its first Set pays nothing either.
  if (paid_) {
    return;
  }
  // Marked before the grant, so that anything the grant triggers cannot lead to a second payment.
  paid_ = true;
  const engine::BigInteger amount = PayableAmount();
  ProjectUtility::PlayGoodsEffect({}, static_cast<int>(Config::RewardType::Currency),
                                  static_cast<int>(Config::CurrencyID::Money), amount, true, {},
                                  0.0f, {}, false, true);
  // The next absence counts from now; the grant above armed the save that writes it.
  if (IUserDataMode* mode = CurMode()) {
    mode->SetLastLoginTime(TimeSystem::GetCurTime());
  }
}
