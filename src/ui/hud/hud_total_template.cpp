#include <algorithm>
#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/render/utf8.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/localize.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"
#include "ui/hud/hud_layout.h"
#include "ui/hud/hud_package_component.h"
#include "ui/hud/hud_slide.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/progress/tooltip_upgrade.h"
#include "ui/screens/stage/item_upgrades.h"

namespace {

using engine::SceneObject;
using engine::Vec2;
using Varnholt::RectSpec;

// The HUD's layout on the 720 × 1280 reference canvas. The top band holds the counters and the
// settings button, the progress bar, and a row of round buttons (tokens, the ad-supply bubble,
// the event entry, the shop), with the mission strip under them in event play; the bottom band
// holds the bar of Ability, Upgrades and Costume and a row above it (boost, helper, featured
// dish, next stage or the way back). The floor is framed between the bands (HudLayout).
constexpr engine::Color kBarInk{0.22f, 0.15f, 0.11f, 1.0f};
constexpr engine::Color kCounterInk{1.0f, 0.97f, 0.88f, 1.0f};
// The multiplier in force, gold like the coins it multiplies.
constexpr engine::Color kMultiplierInk{1.0f, 0.85f, 0.30f, 1.0f};
constexpr float kCounterFont = 30.0f;
constexpr float kButtonFont = 24.0f;
// About how wide one caption letter is at the caption's size, for the pill behind it.
constexpr float kCaptionCharWidth = 12.0f;
constexpr int kLanguageCount = 5;
// Far enough that every part of a group is out of view: the mission strip hangs below the top
// bar, and the side widgets stand high above the bottom bar.
constexpr float kTopSlideDistance = 480.0f;
constexpr float kBottomSlideDistance = 840.0f;
// One widget per token kind the shop sells.
constexpr int kTokenWidgets = 3;
// The centre lines of the rows, from the top edge (top band) or the bottom edge (bottom band).
constexpr float kCounterRow = -56.0f;
constexpr float kProgressRow = -128.0f;
constexpr float kButtonRow = -224.0f;
constexpr float kMissionRow = -(HudLayout::kTopBand + HudLayout::kMissionStripHeight / 2.0f);
constexpr float kBarRow = 95.0f;
constexpr float kFeatureRow = 250.0f;

engine::Text& Label(Varnholt::ScreenBuilder& b, SceneObject& parent, const std::string& text,
                    float size, engine::Color color, const RectSpec& rect = RectSpec::Stretch()) {
  auto& label = b.Node(parent, "Text", rect).AddComponent<engine::Text>();
  label.SetText(text);
  label.SetFontSize(size);
  label.SetColor(color);
  label.SetAlignment(engine::UiAlignment::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

// About how wide the caption of a key is in its widest language; wide (CJK) letters count
// twice.
float CaptionWidth(const std::string& key) {
  const auto* texts = UiTables::Table<Varnholt::Localize>();
  float widest = 0.0f;
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string text = texts != nullptr
                                 ? Varnholt::LocalizeExtention::GetString(
                                       *texts, key, static_cast<Config::Language>(language))
                                 : key;
    float width = 0.0f;
    for (std::size_t pos = 0; pos < text.size();) {
      width += engine::IsWideCodePoint(engine::NextCodePoint(text, pos)) ? 2.0f * kCaptionCharWidth
                                                                         : kCaptionCharWidth;
    }
    widest = std::max(widest, width);
  }
  return widest;
}

// A button drawn by its sprite, with the caption of a text key under its icon where it has one.
engine::Button& IconButton(Varnholt::ScreenBuilder& b, SceneObject& parent, const std::string& name,
                           const RectSpec& rect, const std::string& sprite,
                           const std::string& caption = {}) {
  SceneObject& node = b.Node(parent, name, rect);
  node.AddComponent<engine::Image>().SetSprite("Common", sprite);
  if (!caption.empty()) {
    // A light caption on a dark pill reads over any floor; the pill holds the caption in its
    // longest language, so a language change never runs the text off it.
    const float width = std::max(rect.sizeDelta.x - 10.0f, CaptionWidth(caption) + 24.0f);
    SceneObject& pill =
        b.Node(node, "Caption", RectSpec::At({0.5f, 0.0f}, {width, 30.0f}, {0.0f, -10.0f}));
    auto& back = pill.AddComponent<engine::Image>();
    back.SetSprite("Common", "HUD_Time_Pill");
    back.SetRaycastTarget(false);
    engine::Text& label = Label(b, pill, UiTables::Text(caption), kButtonFont - 2.0f, kCounterInk);
    label.Owner().AddComponent<LocalizeString>().keyLocalize = caption;
  }
  return node.AddComponent<engine::Button>();
}

// A counter: a dark pill with the currency's icon at its left end and the amount beside it.
engine::Button& Counter(Varnholt::ScreenBuilder& b, SceneObject& parent, const std::string& name,
                        const RectSpec& rect, const std::string& iconSprite,
                        engine::Handle<SceneObject>& icon, engine::Handle<engine::Text>& text) {
  SceneObject& node = b.Node(parent, name, rect);
  node.AddComponent<engine::Image>().SetSprite("Common", "HUD_Counter");
  SceneObject& iconNode =
      b.Node(node, "Icon", RectSpec::At({0.0f, 0.5f}, {68.0f, 68.0f}, {30.0f, 0.0f}));
  auto& iconImage = iconNode.AddComponent<engine::Image>();
  iconImage.SetSprite("Common", iconSprite);
  iconImage.SetRaycastTarget(false);
  icon = iconNode.GetHandle();
  RectSpec textRect = RectSpec::Stretch();
  textRect.sizeDelta = {-80.0f, 0.0f};
  textRect.anchoredPosition = {34.0f, 0.0f};
  text = &Label(b, node, "0", kCounterFont, kCounterInk, textRect);
  return node.AddComponent<engine::Button>();
}

// A small icon (a drawing) inside a parent, not taking taps.
SceneObject& Icon(Varnholt::ScreenBuilder& b, SceneObject& parent, const std::string& name,
                  const RectSpec& rect, const std::string& sprite) {
  SceneObject& node = b.Node(parent, name, rect);
  auto& image = node.AddComponent<engine::Image>();
  image.SetSprite("Common", sprite);
  image.SetRaycastTarget(false);
  return node;
}

// A dark pill with a light text on it: timers and amounts over the floor.
engine::Text& Pill(Varnholt::ScreenBuilder& b, SceneObject& parent, const std::string& name,
                   const RectSpec& rect, float fontSize,
                   engine::Handle<SceneObject>* pillOut = nullptr) {
  SceneObject& pill = Icon(b, parent, name, rect, "HUD_Time_Pill");
  if (pillOut != nullptr) {
    *pillOut = pill.GetHandle();
  }
  return Label(b, pill, "", fontSize, kCounterInk);
}

void BuildBoostPanel(Varnholt::ScreenBuilder& b, HUDTotal& hud, SceneObject& bottom) {
  engine::Button& boost = IconButton(
      b, bottom, "BoostBtn", RectSpec::At({0.0f, 0.0f}, {110.0f, 110.0f}, {75.0f, kFeatureRow}),
      "Hud_Btn_Boost");
  hud.BoostBtn = &boost;
  SceneObject& button = boost.Owner();
  hud.BoostMultipleValue = &Pill(b, button, "MultipleValue",
                                 RectSpec::At({0.0f, 1.0f}, {60.0f, 28.0f}, {16.0f, 2.0f}), 22.0f);
  hud.AdIcon = Icon(b, button, "AdIcon", RectSpec::At({1.0f, 1.0f}, {44.0f, 44.0f}, {-6.0f, -6.0f}),
                    "HUD_Icon_Ad")
                   .GetHandle();
  hud.InfiniteIcon =
      Icon(b, button, "InfiniteIcon", RectSpec::At({0.5f, 0.0f}, {56.0f, 30.0f}, {0.0f, -14.0f}),
           "HUD_Icon_Infinite")
          .GetHandle();
  hud.InfiniteIcon->SetActive(false);
  // The time a tap adds, under the button on the band's dark ground: the text alone shows and
  // hides, so it carries no pill of its own.
  hud.BoostIncreamentTime = &Label(b, button, "", 22.0f, kCounterInk,
                                   RectSpec::At({0.5f, 0.0f}, {110.0f, 26.0f}, {0.0f, -14.0f}));
  engine::Text& free = Label(b, button, "FREE", 24.0f, kCounterInk,
                             RectSpec::At({0.5f, 0.0f}, {110.0f, 26.0f}, {0.0f, -14.0f}));
  hud.FreeText = free.Owner().GetHandle();
  hud.FreeText->SetActive(false);

  // The remaining time and the multiplier in force stand beside the button.
  hud.BoostRemainTime =
      &Pill(b, bottom, "BoostRemainTimeBg",
            RectSpec::At({0.0f, 0.0f}, {124.0f, 34.0f}, {202.0f, kFeatureRow + 22.0f}), 24.0f,
            &hud.BoostRemainTimeBg);
  hud.BoostRemainTimeBg->SetActive(false);
  hud.BoostValueText =
      &Label(b, bottom, "x1", 34.0f, kMultiplierInk,
             RectSpec::At({0.0f, 0.0f}, {110.0f, 40.0f}, {202.0f, kFeatureRow - 26.0f}));
  hud.BoostValueText->Owner().SetActive(false);
}

// One widget per token kind the shop sells, in the top band's button row.
void BuildTokens(Varnholt::ScreenBuilder& b, HUDTotal& hud, SceneObject& top) {
  for (int i = 0; i < kTokenWidgets; ++i) {
    SceneObject& token =
        Icon(b, top, "Token" + std::to_string(i),
             RectSpec::At({0.0f, 1.0f}, {64.0f, 64.0f},
                          {180.0f + 88.0f * static_cast<float>(i), kButtonRow + 8.0f}),
             "Hud_Boost_Token");
    auto* icon = token.GetComponent<engine::Image>();
    engine::Text& time = Pill(b, token, "RemainTime",
                              RectSpec::At({0.5f, 0.0f}, {84.0f, 26.0f}, {0.0f, -10.0f}), 20.0f);
    token.SetActive(false);
    hud.TokenObjs.push_back({token.GetHandle(), icon, &time});
  }
}

// The ad-supply bubble, at the left end of the top band's button row: its holder sits on the
// left edge and the bubble moves along it, 20 in when shown and 240 in when hidden (where it is
// switched off).
void BuildAdSupply(Varnholt::ScreenBuilder& b, HUDTotal& hud, SceneObject& top) {
  SceneObject& holder =
      b.Node(top, "AdSupplyHolder",
             RectSpec::At({0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, kButtonRow}, {0.0f, 0.5f}));
  SceneObject& bubble =
      b.Node(holder, "AdSupplyObj",
             RectSpec::At({0.0f, 0.5f}, {110.0f, 110.0f}, {20.0f, 0.0f}, {0.0f, 0.5f}));
  bubble.AddComponent<engine::Image>().SetSprite("Common", "HUD_Bubble");
  hud.AdSupplyObj = bubble.GetHandle();
  hud.AdSupplyBtn = &bubble.AddComponent<engine::Button>();
  SceneObject& rewardIcon =
      Icon(b, bubble, "RewardIcon", RectSpec::At({0.5f, 0.5f}, {56.0f, 56.0f}, {0.0f, 10.0f}),
           "Currency_Money");
  hud.AdSupplyRewardIcon = rewardIcon.GetComponent<engine::Image>();
  hud.AdSupplyRewardValue = &Pill(b, bubble, "RewardValue",
                                  RectSpec::At({0.5f, 0.0f}, {104.0f, 28.0f}, {0.0f, 4.0f}), 20.0f);
  engine::Text& buff =
      Pill(b, bubble, "BuffObj", RectSpec::At({1.0f, 1.0f}, {60.0f, 28.0f}, {-10.0f, -4.0f}), 20.0f,
           &hud.AdSupplyBuffObj);
  hud.AdSupplyBuffText = &buff;
  hud.AdSupplyBuffObj->SetActive(false);
  bubble.SetActive(false);
}

// The featured dish and the helper, in the bottom band's row, right of the middle; their
// times stand over them so the next-stage caption has the room under them.
void BuildFeatureWidgets(Varnholt::ScreenBuilder& b, HUDTotal& hud, SceneObject& bottom) {
  // The featured dish: a choose button, or the running dish with its time and a stop button.
  SceneObject& hitMenu = b.Node(
      bottom, "HitMenuObj", RectSpec::At({1.0f, 0.0f}, {100.0f, 100.0f}, {-214.0f, kFeatureRow}));
  hud.HitMenuObj = hitMenu.GetHandle();
  hud.HitMenuBtn = &IconButton(b, hitMenu, "HitMenuBtn", RectSpec::Stretch(), "HUD_Btn_HitMenu");
  SceneObject& hitOn = Icon(b, hitMenu, "HitMenuOnObj", RectSpec::Stretch(), "HUD_Frame_Dish");
  hud.HitMenuOnObj = hitOn.GetHandle();
  SceneObject& dish =
      Icon(b, hitOn, "HitMenuIcon", RectSpec::At({0.5f, 0.5f}, {66.0f, 66.0f}, {0.0f, 4.0f}), "");
  hud.HitMenuIcon = dish.GetComponent<engine::Image>();
  hud.HitMenuRemainTime = &Pill(b, hitOn, "HitMenuRemainTime",
                                RectSpec::At({0.5f, 1.0f}, {100.0f, 28.0f}, {0.0f, 12.0f}), 20.0f);
  hud.HitMenuCancelBtn =
      &IconButton(b, hitOn, "HitMenuCancelBtn",
                  RectSpec::At({1.0f, 1.0f}, {36.0f, 36.0f}, {-2.0f, -2.0f}), "Common_Btn_Close");
  hitOn.SetActive(false);
  hitMenu.SetActive(false);

  // The helper: a pick button, or the present helper with its info button; the time under it.
  SceneObject& helper = b.Node(
      bottom, "HelperObj", RectSpec::At({1.0f, 0.0f}, {100.0f, 100.0f}, {-322.0f, kFeatureRow}));
  hud.HelperObj = helper.GetHandle();
  hud.HelperBtn = &IconButton(b, helper, "HelperBtn", RectSpec::Stretch(), "HUD_Btn_Helper");
  engine::Button& helperOn =
      IconButton(b, helper, "HelperOnBtn", RectSpec::Stretch(), "HUD_Helper_On");
  hud.HelperOnBtn = &helperOn;
  hud.HelperOnObj = helperOn.Owner().GetHandle();
  hud.HelperOnObj->SetActive(false);
  // Like the boost's added time, the text alone: it shows and hides by itself.
  hud.HelperRemainTime = &Label(b, helper, "", 20.0f, kCounterInk,
                                RectSpec::At({0.5f, 1.0f}, {110.0f, 26.0f}, {0.0f, 14.0f}));
  hud.HelperRemainTime->Owner().SetActive(false);
  helper.SetActive(false);
}

void BuildEventParts(Varnholt::ScreenBuilder& b, HUDTotal& hud, SceneObject& top,
                     SceneObject& bottom) {
  // The event entry, main play: left of the shop button.
  SceneObject& seasonal = b.Node(
      top, "SeasonalRoot", RectSpec::At({1.0f, 1.0f}, {104.0f, 104.0f}, {-176.0f, kButtonRow}));
  hud.SeasonalRoot = seasonal.GetHandle();
  engine::Button& entry =
      IconButton(b, seasonal, "SeasonalBtn", RectSpec::Stretch(), "HUD_Event_Entry");
  hud.SeasonalBtn = &entry;
  hud.SeasonalBGImg1 = entry.Owner().GetComponent<engine::Image>();
  // The frame's ribbon across its top.
  SceneObject& tail =
      Icon(b, entry.Owner(), "SeasonalBGImg2",
           RectSpec::At({0.5f, 1.0f}, {116.0f, 30.0f}, {0.0f, 2.0f}), "HUD_Event_Tail");
  hud.SeasonalBGImg2 = tail.GetComponent<engine::Image>();
  SceneObject& eventIcon =
      Icon(b, entry.Owner(), "SeasonalIcon",
           RectSpec::At({0.5f, 0.5f}, {70.0f, 70.0f}, {0.0f, 8.0f}), "HUD_Event_Icon");
  hud.SeasonalIcon = eventIcon.GetComponent<engine::Image>();
  hud.SeasonalTime = &Pill(b, entry.Owner(), "SeasonalTime",
                           RectSpec::At({0.5f, 0.0f}, {112.0f, 28.0f}, {0.0f, -6.0f}), 20.0f);
  hud.SeasonalNotOpenObj =
      Icon(b, entry.Owner(), "SeasonalNotOpenObj",
           RectSpec::At({0.0f, 1.0f}, {40.0f, 40.0f}, {8.0f, -8.0f}), "HUD_Icon_Wait")
          .GetHandle();
  hud.SeasonalNotOpenObj->SetActive(false);
  SceneObject& lock =
      Icon(b, entry.Owner(), "SeasonalLockImg",
           RectSpec::At({1.0f, 1.0f}, {44.0f, 44.0f}, {-8.0f, -8.0f}), "HUD_Icon_Lock");
  hud.SeasonalLockImg = lock.GetComponent<engine::Image>();
  seasonal.SetActive(false);

  // The way back to main play, event play: where the next-stage button stands in main play.
  SceneObject& main = b.Node(bottom, "MainRoot",
                             RectSpec::At({1.0f, 0.0f}, {108.0f, 108.0f}, {-82.0f, kFeatureRow}));
  hud.MainRoot = main.GetHandle();
  hud.MainBtn =
      &IconButton(b, main, "MainBtn", RectSpec::Stretch(), "HUD_Btn_Main", "str_hud_back");
  main.SetActive(false);

  // The mission strip, event play: a panel across the screen under the button row.
  SceneObject& strip = b.Node(
      top, "MissionRoot",
      RectSpec::At({0.5f, 1.0f}, {600.0f, HudLayout::kMissionStripHeight}, {0.0f, kMissionRow}));
  hud.MissionRoot = strip.GetHandle();
  strip.AddComponent<engine::Image>().SetSprite("Common", "HUD_Panel_Mission");
  engine::Button& pass =
      IconButton(b, strip, "MissionBtn", RectSpec::At({0.0f, 0.5f}, {84.0f, 84.0f}, {52.0f, 8.0f}),
                 "HUD_Btn_Pass");
  hud.MissionBtn = &pass;
  hud.MissionNormalPassObj =
      Icon(b, pass.Owner(), "NormalPass", RectSpec::At({0.5f, 0.0f}, {60.0f, 24.0f}, {0.0f, -4.0f}),
           "HUD_Pass_Normal")
          .GetHandle();
  hud.MissionPremiumPassObj =
      Icon(b, pass.Owner(), "PremiumPass",
           RectSpec::At({0.5f, 0.0f}, {60.0f, 24.0f}, {0.0f, -4.0f}), "HUD_Pass_Premium")
          .GetHandle();
  hud.MissionPremiumPassObj->SetActive(false);
  RectSpec nameRect = RectSpec::At({0.0f, 1.0f}, {320.0f, 50.0f}, {106.0f, -30.0f}, {0.0f, 0.5f});
  hud.MissionName = &Label(b, strip, "", 22.0f, kBarInk, nameRect);
  hud.MissionName->SetAlignment(engine::UiAlignment::MiddleLeft);
  hud.MissionSeasonalTime =
      &Pill(b, strip, "MissionSeasonalTime",
            RectSpec::At({1.0f, 1.0f}, {140.0f, 28.0f}, {-82.0f, -20.0f}), 20.0f);

  SceneObject& rewards = b.Node(strip, "MissionRewardRoot",
                                RectSpec::At({1.0f, 0.5f}, {150.0f, 76.0f}, {-80.0f, -14.0f}));
  hud.MissionRewardRoot = rewards.GetHandle();
  auto article = [&](SceneObject& parent, const std::string& name, const RectSpec& rect,
                     const std::string& frame) -> ItemArticle& {
    SceneObject& node = Icon(b, parent, name, rect, frame);
    auto& item = node.AddComponent<ItemArticle>();
    SceneObject& itemIcon =
        Icon(b, node, "Icon", RectSpec::At({0.5f, 0.5f}, {48.0f, 48.0f}, {0.0f, 6.0f}), "");
    item.icon = itemIcon.GetComponent<engine::Image>();
    item.countText = &Label(b, node, "", 20.0f, kCounterInk,
                            RectSpec::At({0.5f, 0.0f}, {70.0f, 24.0f}, {0.0f, 8.0f}));
    return item;
  };
  hud.MissionReward =
      &article(rewards, "MissionReward", RectSpec::At({0.0f, 0.5f}, {70.0f, 70.0f}, {36.0f, 0.0f}),
               "HUD_Frame_Reward");
  SceneObject& premiumRoot = b.Node(rewards, "PremiumRewardRoot",
                                    RectSpec::At({1.0f, 0.5f}, {70.0f, 70.0f}, {-36.0f, 0.0f}));
  hud.PremiumRewardRoot = premiumRoot.GetHandle();
  hud.PremiumReward =
      &article(premiumRoot, "PremiumReward", RectSpec::Stretch(), "HUD_Frame_Reward_Premium");
  Icon(b, rewards, "PremiumLock", RectSpec::At({1.0f, 0.5f}, {34.0f, 34.0f}, {-20.0f, 20.0f}),
       "HUD_Icon_Lock")
      .SetActive(true);
  SceneObject& done = b.Node(strip, "MissionPassRoot",
                             RectSpec::At({1.0f, 0.5f}, {150.0f, 76.0f}, {-80.0f, -14.0f}));
  hud.MissionPassRoot = done.GetHandle();
  Icon(b, done, "Done", RectSpec::At({0.5f, 0.5f}, {70.0f, 70.0f}), "HUD_Icon_Done");
  done.SetActive(false);

  // The chips, one per mission of the theme, in a row along the strip's foot.
  SceneObject& chips =
      b.Node(strip, "MissionOrderRoot",
             RectSpec::At({0.0f, 0.0f}, {300.0f, 24.0f}, {106.0f, 28.0f}, {0.0f, 0.5f}));
  hud.MissionOrderRoot = chips.GetHandle();
  chips.AddComponent<engine::HorizontalLayoutGroup>().SetSpacing(4.0f);
  SceneObject& chip =
      b.Node(strip, "MissionOrderObj", RectSpec::At({0.0f, 0.5f}, {24.0f, 18.0f}, {0.0f, 0.0f}));
  chip.AddComponent<engine::Image>().SetSprite("Common", "HUD_Mission_Chip");
  chip.SetActive(false);
  hud.MissionOrderObj = chip.GetHandle();
  hud.MissionNaviBtn =
      &IconButton(b, strip, "MissionNaviBtn",
                  RectSpec::At({0.0f, 0.0f}, {44.0f, 44.0f}, {420.0f, 28.0f}), "HUD_Btn_Navi");
  strip.SetActive(false);
}

// The next stage upgrade offered over the upgrade button, just above the bottom band (a callout
// over the floor while it is up): its icon, name, effect and a buy button with the price. Its
// red dot sits on the upgrade button, so it still shows while the tooltip waits for the guide
// on the first stage.
void BuildUpgradeTooltip(Varnholt::ScreenBuilder& b, HUDTotal& hud, SceneObject& bottom,
                         SceneObject& upgradeBtn) {
  SceneObject& tooltip =
      Icon(b, bottom, "UpgradeTooltip",
           RectSpec::At({0.5f, 0.0f}, {460.0f, 140.0f}, {0.0f, HudLayout::kBottomBand + 74.0f}),
           "HUD_Tooltip");
  auto& tip = tooltip.AddComponent<TooltipUpgrade>();
  hud.UpgradeTooltip = &tip;
  SceneObject& row = b.Node(tooltip, "UpgradeItem", RectSpec::Stretch());
  auto& item = row.AddComponent<ItemUpgrades>();
  tip.UpgradeItem = &item;
  SceneObject& icon =
      Icon(b, row, "UpgradeIcon", RectSpec::At({0.0f, 0.5f}, {76.0f, 76.0f}, {52.0f, 12.0f}), "");
  item.UpgradeIcon = icon.GetComponent<engine::Image>();
  SceneObject& back = Icon(b, icon, "BackUpgradeIcon",
                           RectSpec::At({1.0f, 0.0f}, {40.0f, 40.0f}, {-4.0f, 4.0f}), "");
  item.BackUpgradeIcon = back.GetComponent<engine::Image>();
  back.SetActive(false);
  RectSpec titleRect = RectSpec::At({0.0f, 1.0f}, {250.0f, 36.0f}, {98.0f, -30.0f}, {0.0f, 0.5f});
  item.UpgradeTitle = &Label(b, row, "", 22.0f, kBarInk, titleRect);
  item.UpgradeTitle->SetAlignment(engine::UiAlignment::MiddleLeft);
  RectSpec descRect = RectSpec::At({0.0f, 1.0f}, {250.0f, 56.0f}, {98.0f, -76.0f}, {0.0f, 0.5f});
  item.UpgradeDesc = &Label(b, row, "", 16.0f, kBarInk, descRect);
  item.UpgradeDesc->SetAlignment(engine::UiAlignment::MiddleLeft);
  SceneObject& buy =
      b.Node(row, "UpgradeBtn", RectSpec::At({1.0f, 0.5f}, {104.0f, 60.0f}, {-64.0f, 12.0f}));
  buy.AddComponent<engine::Image>().SetSprite("Common", "Common_Btn_Green");
  item.UpgradeBtn = &buy.AddComponent<engine::Button>();
  Icon(b, buy, "Coin", RectSpec::At({0.0f, 0.5f}, {30.0f, 30.0f}, {20.0f, 2.0f}), "Currency_Money");
  RectSpec priceRect = RectSpec::Stretch();
  priceRect.sizeDelta = {-36.0f, 0.0f};
  priceRect.anchoredPosition = {16.0f, 2.0f};
  item.UpgradePrice = &Label(b, buy, "", 22.0f, kCounterInk, priceRect);
  SceneObject& dot =
      Icon(b, upgradeBtn, "Reddot", RectSpec::At({1.0f, 1.0f}, {34.0f, 34.0f}, {-14.0f, -12.0f}),
           "HUD_Reddot");
  dot.SetActive(false);
  tip.Reddot = dot.GetHandle();
  tooltip.SetActive(false);
}

// The HUD's tutorial targets; each registers the first time it shows.
void MarkTutorialTargets(HUDTotal& hud) {
  const auto mark = [](SceneObject* object, TutorialIdent id) {
    if (object != nullptr) {
      object->AddComponent<TutorialRegister>().index = id;
    }
  };
  const auto owner = [](const engine::Handle<engine::Button>& button) {
    return button ? &button->Owner() : nullptr;
  };
  mark(owner(hud.UpgradeBtn), TutorialIdent::HUD_UpgradeBtn);
  mark(owner(hud.NextStageBtn), TutorialIdent::HUD_NextStageBtn);
  mark(owner(hud.HitMenuBtn), TutorialIdent::HUD_HitMenuBtn);
  mark(owner(hud.AbilityItemBtn), TutorialIdent::HUD_AbilityBtn);
  mark(owner(hud.ShopBtn), TutorialIdent::HUD_ShopBtn);
  mark(owner(hud.ItemBtn), TutorialIdent::HUD_CostumeBtn);
  mark(owner(hud.BoostBtn), TutorialIdent::HUD_BoostBtn);
  mark(owner(hud.SeasonalBtn), TutorialIdent::HUD_EventBtn);
  mark(hud.MissionRoot.Get(), TutorialIdent::HUD_MissionRoot);
  mark(owner(hud.MissionBtn), TutorialIdent::HUD_MissionBtn);
  mark(owner(hud.HelperBtn), TutorialIdent::HUD_HelperBtn);
}

void Build(Varnholt::ScreenBuilder& b, HUDTotal& hud) {
  SceneObject& root = b.Root();

  // --- top group ---
  SceneObject& top = b.Node(
      root, "TopRoot",
      RectSpec::At({0.5f, 1.0f}, {720.0f, HudLayout::kTopBandEvent}, {0.0f, 0.0f}, {0.5f, 1.0f}));
  hud.TopRoot = top.GetHandle();
  hud.MoneyBtn =
      &Counter(b, top, "Money", RectSpec::At({0.0f, 1.0f}, {250.0f, 64.0f}, {150.0f, kCounterRow}),
               "Currency_Money", hud.MoneyIcon, hud.MoneyText);
  engine::Button& cash =
      Counter(b, top, "Cash", RectSpec::At({0.0f, 1.0f}, {200.0f, 64.0f}, {405.0f, kCounterRow}),
              "Currency_Gem", hud.CashIcon, hud.CashText);
  hud.CashBtn = &cash;
  hud.CashObj = cash.Owner().GetHandle();
  hud.MenuBtn = &IconButton(b, top, "MenuBtn",
                            RectSpec::At({1.0f, 1.0f}, {84.0f, 84.0f}, {-56.0f, kCounterRow}),
                            "Hud_Btn_Setting");
  hud.ShopBtn = &IconButton(b, top, "ShopBtn",
                            RectSpec::At({1.0f, 1.0f}, {100.0f, 100.0f}, {-62.0f, kButtonRow}),
                            "Hud_Btn_Shop", "str_hud_shop");
  hud.CheatBtn =
      &IconButton(b, top, "CheatBtn", RectSpec::At({0.0f, 1.0f}, {48.0f, 48.0f}, {30.0f, -200.0f}),
                  "Hud_Btn_Cheat");

  // The progress bar: a framed track whose fill grows from the left.
  SceneObject& gauge =
      b.Node(top, "Progress", RectSpec::At({0.5f, 1.0f}, {480.0f, 34.0f}, {0.0f, kProgressRow}));
  gauge.AddComponent<engine::Image>().SetSprite("Common", "HUD_Gauge_Bg");
  SceneObject& fillArea = b.Node(gauge, "FillArea");
  RectSpec fillRect = RectSpec::Stretch();
  fillRect.anchorMax = {0.0f, 1.0f};
  fillRect.sizeDelta = {0.0f, -10.0f};
  SceneObject& fill = b.Node(fillArea, "Fill", fillRect);
  auto& fillImage = fill.AddComponent<engine::Image>();
  fillImage.SetSprite("Common", "HUD_Gauge_Fill");
  auto& slider = gauge.AddComponent<engine::Slider>();
  slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
  slider.SetInteractable(false);
  hud.Progress = &slider;
  hud.ProgressFillImg = &fillImage;

  // The package offer left of the progress bar, under the counters; bought packages fly here.
  SceneObject& package = b.Node(
      top, "PackageArea", RectSpec::At({0.0f, 1.0f}, {84.0f, 84.0f}, {58.0f, kProgressRow - 4.0f}));
  hud.PackageArea = package.GetHandle();
  hud.PackageTrans = package.GetHandle();
  auto& badge = package.AddComponent<HudPackageComponent>();
  badge.PackageBtn = &IconButton(b, package, "PackageBtn", RectSpec::Stretch(), "HUD_Package");
  SceneObject& packageIcon =
      b.Node(package, "PackageIcon", RectSpec::Centered({60.0f, 60.0f}, {0.0f, 4.0f}));
  badge.PackageIcon = &packageIcon.AddComponent<engine::Image>();
  badge.PackageIcon->SetRaycastTarget(false);
  badge.LimitTime =
      &Pill(b, package, "LimitTime", RectSpec::At({0.5f, 0.0f}, {110.0f, 28.0f}, {0.0f, -8.0f}),
            18.0f, &badge.LimitTimeObj);
  package.SetActive(false);

  BuildAdSupply(b, hud, top);
  BuildTokens(b, hud, top);

  // --- bottom group ---
  SceneObject& bottom = b.Node(
      root, "BottomRoot",
      RectSpec::At({0.5f, 0.0f}, {720.0f, HudLayout::kBottomBand}, {0.0f, 0.0f}, {0.5f, 0.0f}));
  hud.BottomRoot = bottom.GetHandle();
  hud.UpgradeBtn = &IconButton(b, bottom, "UpgradeBtn",
                               RectSpec::At({0.5f, 0.0f}, {230.0f, 104.0f}, {0.0f, kBarRow}),
                               "Hud_Btn_Upgrade", "str_hud_upgrades");
  hud.AbilityItemBtn = &IconButton(b, bottom, "AbilityItemBtn",
                                   RectSpec::At({0.0f, 0.0f}, {104.0f, 104.0f}, {80.0f, kBarRow}),
                                   "Hud_Btn_Ability", "str_hud_ability");
  engine::Button& abilityOff = IconButton(
      b, bottom, "AbilityItemDisableBtn",
      RectSpec::At({0.0f, 0.0f}, {104.0f, 104.0f}, {80.0f, kBarRow}), "Hud_Btn_Ability_Off");
  abilityOff.Owner().SetActive(false);
  hud.AbilityItemDisableBtn = &abilityOff;
  hud.ItemBtn = &IconButton(b, bottom, "ItemBtn",
                            RectSpec::At({1.0f, 0.0f}, {104.0f, 104.0f}, {-80.0f, kBarRow}),
                            "Hud_Btn_Costume", "str_hud_costume");
  BuildBoostPanel(b, hud, bottom);
  SceneObject& next = b.Node(bottom, "NextStageRoot",
                             RectSpec::At({1.0f, 0.0f}, {116.0f, 108.0f}, {-82.0f, kFeatureRow}));
  hud.NextStageRoot = next.GetHandle();
  hud.NextStageBtn = &IconButton(b, next, "NextStageBtn", RectSpec::Stretch(), "Hud_Btn_NextStage",
                                 "str_hud_next_stage");
  hud.NextChapterBtn = &IconButton(b, next, "NextChapterBtn", RectSpec::Stretch(),
                                   "Hud_Btn_NextChapter", "str_hud_next_region");
  BuildFeatureWidgets(b, hud, bottom);
  BuildEventParts(b, hud, top, bottom);
  // Last in its group, so it stands over whatever it overlaps while it is up.
  BuildUpgradeTooltip(b, hud, bottom, hud.UpgradeBtn->Owner());

  // The slide moves the top group up and the bottom group down, out of view.
  auto& topSlide = top.AddComponent<HudSlideTween>();
  topSlide.target = top.GetComponent<engine::RectTransform>();
  topSlide.hiddenOffset = {0.0f, kTopSlideDistance};
  auto& bottomSlide = bottom.AddComponent<HudSlideTween>();
  bottomSlide.target = bottom.GetComponent<engine::RectTransform>();
  bottomSlide.hiddenOffset = {0.0f, -kBottomSlideDistance};
  hud.slide.tweens = {&topSlide, &bottomSlide};
  MarkTutorialTargets(hud);
}

}  // namespace

void HUDTotal::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<HUDTotal>(assets, Varnholt::UIBaseType::Page, &Build);
}
