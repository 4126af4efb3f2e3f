/*
 * Shows one free boost and grants it when the player confirms. Build lays out the popup and stores
 * the widget handles, Init looks up the offer behind the Define key and writes it into them, and
 * OnClickConfirm opens a toast, adds the boost time and hides the popup. Init and the confirm read
 * the key separately, and granted_ lets one confirm through for each activation.
 */
#include "tutorial/ui/popup_tutorial_boost_give.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/boost_token_data.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/boost/popup_boost_toast.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr engine::Color kHeader{0.95f, 0.62f, 0.22f, 1.0f};
constexpr engine::Color kCard{0.96f, 0.86f, 0.70f, 1.0f};
constexpr engine::Color kTimePill{0.33f, 0.22f, 0.16f, 0.85f};
constexpr engine::Color kConfirm{0.45f, 0.74f, 0.36f, 1.0f};
// Shared by the old price and the line across it, so the two look like one struck-out text.
constexpr engine::Color kStruck{0.55f, 0.45f, 0.38f, 1.0f};
constexpr int kSecondsPerMinute = 60;

// The handles stored here are the ones Init and OnCreate use later. They test each for null, so a
// widget left unset here would stay blank or dead without an error.
void Build(Varnholt::ScreenBuilder& b, PopupTutorialBoostGive& popup) {
  engine::SceneObject& root = b.Root();
  // Takes every tap: the gift is the one thing to do while it is up.
  Picture(b.Node(root, "Dimmer"), nullptr, kDimmer, true);
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered({560.0f, 640.0f}));
  Picture(panel, nullptr, kPanel, true);
  engine::SceneObject& header =
      b.Node(panel, "Header", RectSpec::At({0.5f, 1.0f}, {560.0f, 100.0f}, {0.0f, -50.0f}));
  Picture(header, nullptr, kHeader);
  Label(b.Node(header, "Title"), 38.0f, engine::Color::White())
      .SetText(UiTables::Text("str_tutorial_boost_gift_title"));

  engine::SceneObject& card =
      b.Node(panel, "Card", RectSpec::Centered({300.0f, 260.0f}, {0.0f, 70.0f}));
  Picture(card, nullptr, kCard);
  popup.Icon = &Picture(b.Node(card, "Icon", RectSpec::Centered({170.0f, 170.0f}, {0.0f, 20.0f})),
                        nullptr, engine::Color::White());
  engine::SceneObject& pill =
      b.Node(card, "TimePill", RectSpec::At({0.5f, 0.0f}, {150.0f, 52.0f}, {0.0f, 34.0f}));
  Picture(pill, nullptr, kTimePill);
  popup.Time = &Label(b.Node(pill, "Time"), 30.0f, engine::Color::White());

  popup.Name = &Label(b.Node(panel, "Name", RectSpec::Centered({500.0f, 56.0f}, {0.0f, -100.0f})),
                      34.0f, kInk);
  // The price it would cost in the shop, and beside it what it costs now.
  engine::SceneObject& price =
      b.Node(panel, "PriceRow", RectSpec::Centered({500.0f, 44.0f}, {0.0f, -152.0f}));
  popup.Price =
      &Label(b.Node(price, "Price", RectSpec::At({0.5f, 0.5f}, {160.0f, 44.0f}, {-70.0f, 0.0f})),
             28.0f, kStruck);
  // Uses the same anchor and the same -70 offset as the price, which centres the line on it;
  // moving one means moving the other.
  Picture(b.Node(price, "Strike", RectSpec::At({0.5f, 0.5f}, {110.0f, 4.0f}, {-70.0f, 0.0f})),
          nullptr, kStruck);
  Label(b.Node(price, "Free", RectSpec::At({0.5f, 0.5f}, {180.0f, 44.0f}, {70.0f, 0.0f})), 32.0f,
        kConfirm)
      .SetText(UiTables::Text("str_tutorial_boost_gift_free"));

  engine::SceneObject& confirm =
      b.Node(panel, "ConfirmBtn", RectSpec::At({0.5f, 0.0f}, {300.0f, 100.0f}, {0.0f, 80.0f}));
  Picture(confirm, nullptr, kConfirm, true);
  popup.confirmBtn = &confirm.AddComponent<engine::Button>();
  Label(b.Node(confirm, "Label"), 36.0f, engine::Color::White())
      .SetText(UiTables::Text("str_confirm"));

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

// Null when the shop table is missing or has no row for idx.
const Varnholt::ShopBoostData* Offer(int idx) {
  const auto* boosts = UiTables::Table<Varnholt::ShopBoost>();
  return boosts == nullptr ? nullptr : boosts->GetData(idx);
}

void SetLabel(const engine::Handle<engine::Text>& label, std::string text) {
  if (engine::Text* live = label.Get()) {
    live->SetText(std::move(text));
  }
}

}  // namespace

void PopupTutorialBoostGive::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupTutorialBoostGive>(assets, Varnholt::UIBaseType::Popup, &Build);
}

// Integer division drops the odd seconds: 600 gives 10m, 90 gives 1m and 59 gives 0m.
std::string PopupTutorialBoostGive::DurationText(int seconds) {
  return std::to_string(seconds / kSecondsPerMinute) + "m";
}

void PopupTutorialBoostGive::OnCreate() {
  // The popup has no close button of its own: it goes only through its confirm.
  UIBase::OnCreate();
  if (engine::Button* button = confirmBtn.Get()) {
    // The listener holds the popup by handle, so a click that arrives after the popup is gone
    // finds null instead of a dead object.
    button->OnClick().AddListener([self = engine::Handle<PopupTutorialBoostGive>(this)] {
      if (PopupTutorialBoostGive* popup = self.Get()) {
        popup->OnClickConfirm();
      }
    });
  }
}

void PopupTutorialBoostGive::OnActivate() {
  UIBase::OnActivate();
  // A cached popup shown again is a new gift.
  granted_ = false;
}

// Without a Define value or a matching offer this returns before it touches a widget, so the popup
// keeps what it showed before.
void PopupTutorialBoostGive::Init() {
  const std::optional<int> idx = Varnholt::DefineValue(kRewardKey);
  const Varnholt::ShopBoostData* offer = idx ? Offer(*idx) : nullptr;
  if (offer == nullptr) {
    return;
  }
  // The Config singleton may not have been created yet, so that is checked before its instance is
  // used for the lookup.
  if (engine::Image* image = Icon.Get()) {
    const std::optional<SpriteRef> sprite =
        Config::IsCreate() ? Config::Instance()->GetDynamicShop(offer->icon()) : std::nullopt;
    image->SetSprite(sprite ? sprite->atlas : "", sprite ? sprite->name : "");
  }
  SetLabel(Time, DurationText(offer->active_time()));
  SetLabel(Name, UiTables::Text(offer->name()));
  SetLabel(Price, std::to_string(offer->price()));
}

void PopupTutorialBoostGive::OnClickConfirm() {
  // A second tap during the hide would grant the token twice.
  if (granted_) {
    return;
  }
  // Read again here, so the grant does not depend on Init having found an offer. granted_ is set
  // after this check, so a tap that fails here can be repeated.
  const std::optional<int> idx = Varnholt::DefineValue(kRewardKey);
  GameRoot* root = GameRoot::Existing();
  if (!idx || root == nullptr) {
    return;
  }
  granted_ = true;
  if (engine::Button* button = confirmBtn.Get()) {
    button->SetInteractable(false);
  }
  // The time left on this boost before the grant, for the toast, so it has to be read before
  // AddTookenEndTime runs. It stays 0 when the player has no such token, and a stored -5 also
  // becomes 0.
  int remaining = 0;
  for (const auto& token : root->UserData().BoostTokenData) {
    if (token != nullptr && token->TokenIdx == *idx) {
      remaining = std::max(0, token->RemainTimeProperty.Value());
      break;
    }
  }
  const int tokenIdx = *idx;
  // The callback carries copies of both numbers, so it works the same whether the toast is ready
  // now or after this method has returned.
  root->UISystem().OpenUI<PopupBoostToast>(
      [tokenIdx, remaining](PopupBoostToast* toast) {
        if (toast != nullptr) {
          toast->ShowUseToken(tokenIdx, remaining);
        }
      },
      {}, true);
  root->BoostSystem().AddTookenEndTime(tokenIdx);
  Hide();
}
