/*
 * Builds and runs a message box with one confirm button and an optional reward card. Build makes
 * every part once and stores handles to them in the popup, OnCreate connects the button, and a
 * call to Show fills in the texts and stores the action. A tap then goes through OnClickYes, which
 * runs the stored action and hides the popup if the opener asked for that.
 */
#include "ui/framework/popups/popup_message.h"

#include <optional>
#include <utility>

#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/good_effect.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr engine::Color kHeader{0.93f, 0.62f, 0.35f, 1.0f};
constexpr engine::Color kCard{0.96f, 0.86f, 0.70f, 1.0f};
constexpr engine::Color kConfirm{0.45f, 0.74f, 0.36f, 1.0f};

// Accepts null, so callers can pass what a handle gives without testing it, and touches the node
// only when its state really changes.
void SetActive(engine::SceneObject* node, bool on) {
  if (node != nullptr && node->ActiveSelf() != on) {
    node->SetActive(on);
  }
}

void Build(Varnholt::ScreenBuilder& b, PopupMessage& popup) {
  engine::SceneObject& root = b.Root();
  // The dimmer takes every tap, so nothing under the message reacts while it is up.
  Picture(b.Node(root, "Dimmer"), nullptr, kDimmer, true);

  // The parts are stacked without overlap. Measured from the panel's centre, the header runs from
  // 310 down to 206, the message from 200 to 20, the card from 10 to -150 and the button from -170
  // to -270. Making one taller means moving its neighbours.
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered({600.0f, 620.0f}));
  Picture(panel, nullptr, kPanel, true);
  engine::SceneObject& header =
      b.Node(panel, "Header", RectSpec::At({0.5f, 1.0f}, {600.0f, 104.0f}, {0.0f, -52.0f}));
  Picture(header, nullptr, kHeader);
  popup.textTitle = &Label(b.Node(header, "Title"), 40.0f, engine::Color::White());

  popup.textMessage = &Label(
      b.Node(panel, "Message", RectSpec::Centered({540.0f, 180.0f}, {0.0f, 110.0f})), 30.0f, kInk);
  // A long message (the exit text in most languages) breaks into lines inside its box.
  popup.textMessage->SetWrap(true);

  engine::SceneObject& card =
      b.Node(panel, "ItemCard", RectSpec::Centered({200.0f, 160.0f}, {0.0f, -70.0f}));
  Picture(card, nullptr, kCard);
  popup.itemCard = &card;
  popup.itemImage =
      &Picture(b.Node(card, "ItemImage", RectSpec::Centered({96.0f, 96.0f}, {0.0f, 18.0f})),
               nullptr, engine::Color::White());
  popup.itemCount = &Label(
      b.Node(card, "ItemCount", RectSpec::Centered({190.0f, 40.0f}, {0.0f, -54.0f})), 30.0f, kInk);

  engine::SceneObject& yes =
      b.Node(panel, "YesBtn", RectSpec::At({0.5f, 0.0f}, {300.0f, 100.0f}, {0.0f, 90.0f}));
  Picture(yes, nullptr, kConfirm, true);
  popup.YesBtn = &yes.AddComponent<engine::Button>();
  popup.textYesBtn = &Label(b.Node(yes, "Label"), 36.0f, engine::Color::White());
  // The starting label, which stays in place as long as Show is given an empty key.
  popup.textYesBtn->SetText(UiTables::Text("str_confirm"));

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupMessage::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupMessage>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupMessage::OnCreate() {
  UIBase::OnCreate();
  if (engine::Button* button = YesBtn.Get()) {
    // The listener lives in the button and may be called late, so it looks the popup up through a
    // handle each time.
    engine::Handle<PopupMessage> self(this);
    button->OnClick().AddListener([self] {
      if (PopupMessage* popup = self.Get()) {
        popup->OnClickYes();
      }
    });
  }
}

void PopupMessage::Show(const std::string& title, const std::string& message,
                        std::function<void()> onYes, const std::string& yes_str_key,
                        bool clickHide) {
  if (engine::Text* text = textTitle.Get()) {
    text->SetText(title);
  }
  if (engine::Text* text = textMessage.Get()) {
    text->SetText(message);
  }
  if (engine::Text* text = textYesBtn.Get(); text != nullptr && !yes_str_key.empty()) {
    text->SetText(UiTables::Text(yes_str_key));
  }
  OnYes = std::move(onYes);
  ClickHide = clickHide;
  // Hides a card left on by an earlier reward message. The reward form calls this overload too and
  // switches the card back on afterwards.
  SetActive(itemCard.Get(), false);
}

void PopupMessage::Show(const std::string& title, const std::string& message,
                        Config::RewardType rewardType, int rewardIdx,
                        const engine::BigInteger& rewardValue, std::function<void()> onYes,
                        const std::string& yes_str_key, bool clickHide) {
  // Has to come first: it hides the card, so switching the card on before this call would be
  // undone.
  Show(title, message, std::move(onYes), yes_str_key, clickHide);
  SetActive(itemCard.Get(), true);
  if (engine::Image* image = itemImage.Get()) {
    const std::optional<SpriteRef> icon =
        UiReward::RewardIcon(static_cast<int>(rewardType), rewardIdx);
    // A missing icon leaves the card empty rather than showing the last opener's reward.
    image->SetSprite(icon ? icon->atlas : "", icon ? icon->name : "");
  }
  if (engine::Text* text = itemCount.Get()) {
    text->SetText(Varnholt::Utility::CalculateMoneyToString(rewardValue));
  }
}

void PopupMessage::OnClickYes() {
  // A tap that lands while the popup is already on its way out would confirm a second time
  // (the exit message would save and quit twice).
  if (!IsOpen()) {
    return;
  }
  if (OnYes) {
    // Runs a copy, because the action may call Show on this same popup. That replaces OnYes, and a
    // function object must not be replaced while it is running.
    const std::function<void()> action = OnYes;
    action();
  }
  // Read after the action, so a Show made inside the action decides with its own clickHide. For
  // example, an action that shows a second message with clickHide false keeps the popup open.
  if (ClickHide) {
    Hide();
  }
}
