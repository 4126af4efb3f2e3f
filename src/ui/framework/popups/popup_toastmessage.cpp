/*
 * Fills a banner toast with an icon, a title, a description and an optional reward box. Build
 * makes the parts once, and each of the show methods first switches them on or off for its own
 * kind of message. ShowNewStage can also store a reward in RewardType, RewardIdx and RewardCount;
 * OnHideAfter reads these once the toast has gone, plays the goods effect and lets the opener's
 * close action wait for it. Without a reward the close action runs at once. The current stage and
 * the effect come through hooks_, and each hook is tested before it is called.
 */
#include "ui/framework/popups/popup_toastmessage.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "core/config.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "ui/framework/components/fitted_text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;

constexpr const char* kToastAtlas = "Common";
constexpr const char* kWarningIcon = "Renovate_Icon_Alarm_Warning";
constexpr const char* kPrepareIcon = "Renovate_Icon_Stage_Prepare";
// boost_multiple is stored in hundredths of the multiplier.
constexpr int kBoostMultipleScale = 100;
constexpr engine::Color kBanner{0.24f, 0.18f, 0.16f, 0.92f};
constexpr engine::Color kTitleInk{1.0f, 0.84f, 0.45f, 1.0f};
constexpr engine::Color kRewardBox{0.98f, 0.92f, 0.78f, 1.0f};
constexpr engine::Color kRewardInk{0.33f, 0.22f, 0.16f, 1.0f};

// Chooses which of Config's three lookups Sprite asks, since each name is searched for in one of
// them only.
enum class Atlas { Renovate, Dynamic, Shop };

std::optional<SpriteRef> Sprite(Atlas atlas, std::string_view name) {
  // Asked before Instance, so a toast shown while there is no Config gets an empty image.
  if (!Config::IsCreate()) {
    return std::nullopt;
  }
  Config* config = Config::Instance();
  switch (atlas) {
    case Atlas::Renovate:
      return config->GetRenovateImg(name);
    case Atlas::Dynamic:
      return config->GetDynamicImg(name);
    case Atlas::Shop:
      return config->GetDynamicShop(name);
  }
  // Reached only by a value outside the enum, as each enumerator returns above.
  return std::nullopt;
}

// A missing sprite leaves the image empty.
void SetSprite(engine::Image* image, const std::optional<SpriteRef>& sprite) {
  if (image != nullptr) {
    image->SetSprite(sprite ? sprite->atlas : "", sprite ? sprite->name : "");
  }
}

void SetText(engine::Text* text, std::string value) {
  if (text != nullptr) {
    text->SetText(std::move(value));
  }
}

// The title's and the description's own sizes; a text too wide for its place is set smaller
// so it stays on the banner (a long stage name in another language), down to a floor that
// still reads.
constexpr float kTitleSize = 28.0f;
constexpr float kDescSize = 24.0f;
constexpr float kSmallestSize = 14.0f;
// The description wraps onto this many lines of its box before it is set smaller; a line broken
// at a word fills less than its whole width, hence the slack.
constexpr int kDescLines = 2;
constexpr float kWrapSlack = 0.85f;

// For the title, which stays on one line. The description has its own fitting below because its
// text may spread over two lines.
void SetFittedText(engine::Text* text, const std::string& value, float size) {
  fitted_text::Set(text, value, size);
}

// Shrinks the text in proportion to how far it exceeds its room. The description box is 360 wide,
// so the room is 360 x 2 x 0.85 = 612. A text 900 wide at size 24 is set at 24 x 612 / 900, about
// 16.3; one 1200 wide would need 12.2 and stops at the floor of 14.
void SetWrappedText(engine::Text* text, std::string value, float size) {
  if (text == nullptr) {
    return;
  }
  text->SetText(std::move(value));
  // The full size is put back before measuring: an earlier long text may have left a smaller one,
  // and the measured width depends on the size in force.
  text->SetFontSize(size);
  const auto* place = text->Owner().GetComponent<engine::RectTransform>();
  // Without a RectTransform the room is 0, which the test below takes as unknown, so the text
  // keeps its full size. That test also ensures that wide is above zero before it divides.
  const float room = place != nullptr ? place->Size().x * kDescLines * kWrapSlack : 0.0f;
  const float wide = text->PreferredSize().x;
  if (room > 0.0f && wide > room) {
    text->SetFontSize(std::max(kSmallestSize, size * room / wide));
  }
}

// For widgets, whose scene object is the one to switch. A SceneObject pointer goes to the overload
// below instead, because a plain function is preferred to a template when both match equally well.
template <class C>
void SetActive(C* part, bool on) {
  if (part == nullptr) {
    return;
  }
  engine::SceneObject& node = part->Owner();
  if (node.ActiveSelf() != on) {
    node.SetActive(on);
  }
}

void SetActive(engine::SceneObject* node, bool on) {
  if (node != nullptr && node->ActiveSelf() != on) {
    node->SetActive(on);
  }
}

engine::Text& Label(engine::SceneObject& node, float size, engine::Color colour,
                    engine::UiAlignment alignment) {
  auto& text = node.AddComponent<engine::Text>();
  text.SetAlignment(alignment);
  text.SetFontSize(size);
  text.SetColor(colour);
  text.SetRaycastTarget(false);
  return text;
}

engine::Image& Picture(engine::SceneObject& node, const char* sprite, engine::Color colour) {
  auto& image = node.AddComponent<engine::Image>();
  if (sprite != nullptr) {
    image.SetSprite(kToastAtlas, sprite);
  }
  image.SetColor(colour);
  // A toast never takes taps: the game under it goes on.
  image.SetRaycastTarget(false);
  return image;
}

// Measured from the banner's left edge, the icon covers 20 to 140, both texts 160 to 520 and the
// reward box 533 to 663. The texts keep their width when the box is hidden. SetWrappedText reads
// the description's width from its node, so resizing that node also changes when the text shrinks.
void Build(Varnholt::ScreenBuilder& b, PopupToastmessage& toast) {
  // A banner across the upper part of the screen, clear of the HUD's top bar.
  engine::SceneObject& banner =
      b.Node(b.Root(), "Banner", RectSpec::At({0.5f, 1.0f}, {680.0f, 190.0f}, {0.0f, -300.0f}));
  Picture(banner, nullptr, kBanner);
  toast.icon =
      &Picture(b.Node(banner, "Icon", RectSpec::At({0.0f, 0.5f}, {120.0f, 120.0f}, {80.0f, 0.0f})),
               nullptr, engine::Color::White());
  toast.title =
      &Label(b.Node(banner, "Title",
                    RectSpec::At({0.0f, 0.5f}, {360.0f, 50.0f}, {160.0f, 36.0f}, {0.0f, 0.5f})),
             kTitleSize, kTitleInk, engine::UiAlignment::MiddleLeft);
  toast.desc =
      &Label(b.Node(banner, "Desc",
                    RectSpec::At({0.0f, 0.5f}, {360.0f, 90.0f}, {160.0f, -22.0f}, {0.0f, 0.5f})),
             kDescSize, engine::Color::White(), engine::UiAlignment::MiddleLeft);
  toast.desc->SetWrap(true);

  engine::SceneObject& reward =
      b.Node(banner, "RewardObj", RectSpec::At({1.0f, 0.5f}, {130.0f, 150.0f}, {-82.0f, 0.0f}));
  Picture(reward, nullptr, kRewardBox);
  toast.RewardObj = &reward;
  toast.RewardIcon =
      &Picture(b.Node(reward, "RewardIcon", RectSpec::Centered({84.0f, 84.0f}, {0.0f, 18.0f})),
               nullptr, engine::Color::White());
  toast.RewardValue =
      &Label(b.Node(reward, "RewardValue", RectSpec::Centered({120.0f, 36.0f}, {0.0f, -50.0f})),
             28.0f, kRewardInk, engine::UiAlignment::MiddleCenter);
  // Starts hidden, because OnHideAfter takes an active box as the sign that a reward has to be
  // played.
  reward.SetActive(false);

  b.Animator(toast, Varnholt::StockToastAnimator(PopupToastmessage::kHoldSeconds));
}

}  // namespace

void PopupToastmessage::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupToastmessage>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupToastEventUnfulfilled::RegisterTemplate(engine::Assets& assets) {
  // Build takes the base toast, so the lambda passes this derived one on as its base and both
  // types share one layout.
  Varnholt::RegisterScreen<PopupToastEventUnfulfilled>(
      assets, Varnholt::UIBaseType::Popup,
      [](Varnholt::ScreenBuilder& b, PopupToastEventUnfulfilled& toast) { Build(b, toast); });
}

void PopupToastmessage::Show(const std::string& _title, const std::string& _desc) {
  SetActive(icon.Get(), true);
  SetActive(RewardObj.Get(), false);
  // An empty title switches its node off, while the description keeps its place.
  SetActive(title.Get(), !_title.empty());
  SetSprite(icon.Get(), Sprite(Atlas::Renovate, kWarningIcon));
  SetFittedText(title.Get(), _title, kTitleSize);
  SetWrappedText(desc.Get(), _desc, kDescSize);
}

// Greets the player in the current stage and, if the stage before it gives suitcase keys, shows
// them in the reward box.
void PopupToastmessage::ShowNewStage() {
  SetActive(icon.Get(), true);
  SetActive(title.Get(), true);
  SetActive(RewardObj.Get(), false);
  const auto* stages = UiTables::Table<Varnholt::StageSet>();
  if (stages == nullptr || !hooks_.currentStageIndex) {
    return;
  }
  const int stage = hooks_.currentStageIndex();
  const Varnholt::StageSetData* current = stages->GetData(stage);
  if (current == nullptr) {
    return;
  }
  SetSprite(icon.Get(), Sprite(Atlas::Renovate, current->stage_icon()));
  // Kept in a local because the span passed below only points at it, so it has to live until the
  // call returns.
  const std::string name = UiTables::Text(current->stage_name());
  SetFittedText(title.Get(),
                Varnholt::LocalizeExtention::FillPlaceholders(UiTables::Text("str_welcome_title"),
                                                              std::span(&name, 1)),
                kTitleSize);
  SetWrappedText(desc.Get(), UiTables::Text("str_welcome_desc"), kDescSize);

  // The reward comes from the stage just cleared, so in stage 5 the row of stage 4 is read. With
  // no such row, or a key index of 0 or less, the toast ends here with its box still hidden.
  const Varnholt::StageSetData* previous = stages->GetData(stage - 1);
  if (previous == nullptr || previous->clear_reward_suitcasekey_idx() <= 0) {
    return;
  }
  const int key = previous->clear_reward_suitcasekey_idx();
  const int count = previous->clear_reward_suitcasekey_count();
  SetActive(RewardObj.Get(), true);
  const auto* items = UiTables::Table<Varnholt::ItemInfo>();
  // A missing item row only leaves the reward picture empty; the count is still shown and the
  // reward is still stored.
  const Varnholt::ItemInfoData* item = items != nullptr ? items->GetData(key) : nullptr;
  SetSprite(RewardIcon.Get(),
            item != nullptr ? Sprite(Atlas::Dynamic, item->icon()) : std::nullopt);
  SetText(RewardValue.Get(), "x" + std::to_string(count));
  // Stored for OnHideAfter. The other show methods leave these values alone, which does no harm
  // because they hide the box, and the values are read only while it is active.
  RewardType = static_cast<std::int32_t>(Config::RewardType::Item);
  RewardIdx = key;
  RewardCount = count;
}

void PopupToastmessage::ShowPrepareStage() {
  SetActive(icon.Get(), true);
  SetActive(title.Get(), false);
  SetActive(RewardObj.Get(), false);
  SetSprite(icon.Get(), Sprite(Atlas::Renovate, kPrepareIcon));
  SetWrappedText(desc.Get(), UiTables::Text("str_stage_allclear"), kDescSize);
}

void PopupToastmessage::ShowUseToken(int tokenIdx) {
  SetActive(icon.Get(), true);
  SetActive(title.Get(), false);
  SetActive(RewardObj.Get(), false);
  const auto* boosts = UiTables::Table<Varnholt::ShopBoost>();
  const Varnholt::ShopBoostData* boost = boosts != nullptr ? boosts->GetData(tokenIdx) : nullptr;
  if (boost == nullptr) {
    return;
  }
  SetSprite(icon.Get(), Sprite(Atlas::Shop, boost->icon()));
  // A whole-number division: a stored 200 is shown as 2, and 250 is shown as 2 as well.
  const std::string multiple = std::to_string(boost->boost_multiple() / kBoostMultipleScale);
  SetWrappedText(desc.Get(),
                 Varnholt::LocalizeExtention::FillPlaceholders(UiTables::Text("str_booster_desc"),
                                                               std::span(&multiple, 1)),
                 kDescSize);
}

void PopupToastmessage::OnHideAfter() {
  UIBase::OnHideAfter();
  // Taken out now: if the close action opens this toast again, the new show's bookkeeping
  // must stay in place, and a flight landing later must run this show's, not the new one's.
  std::function<void()> closeStep = std::move(OnUIHide);
  // A moved-from std::function is not guaranteed to be empty, so it is cleared explicitly.
  OnUIHide = nullptr;
  const engine::SceneObject* reward = RewardObj.Get();
  // With no reward on show, or no hook to play the effect, there is nothing to wait for and the
  // close action runs right away.
  if (reward == nullptr || !reward->ActiveSelf() || !hooks_.playGoodsEffect) {
    if (closeStep) {
      closeStep();
    }
    return;
  }
  engine::Handle<PopupToastmessage> self(this);
  // The reward values are read here, before the close action can start a new show that overwrites
  // them. The callback owns closeStep from now on and is mutable because it empties its own copy
  // on the first report.
  hooks_.playGoodsEffect(RewardType, RewardIdx, RewardCount,
                         [self, closeStep = std::move(closeStep)]() mutable {
                           // Once, however often the flight reports; and a floor unloaded
                           // during the flight took the toast, and its close action, with it.
                           std::function<void()> step = std::move(closeStep);
                           // Cleared before the step runs, so a report that arrives during the
                           // step, or after it, finds nothing left to run.
                           closeStep = nullptr;
                           if (self && step) {
                             step();
                           }
                         });
}
