/*
 * Fills and runs the panel that sells a machine: SetPrice shows the price and keeps the button in
 * step with the player's money, and OnClickBtn runs the stored callback and closes the panel. The
 * money subscription lives in disposables, from SetPrice until the click, the next SetPrice or
 * destruction. The callback works for one click, so the owner has to set it again before the panel
 * can sell another time.
 */
#include "restaurant/view/widgets/in_game_open_slot.h"

#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/view/widgets/widget_support.h"
#include "tutorial/tutorial_register.h"

namespace {
constexpr float kDirPointerX = 84.0f;
constexpr float kDirPivotRight = 0.85f;
constexpr float kDirPivotLeft = 0.15f;
constexpr engine::Color kButtonOn{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kButtonOff{0.55f, 0.55f, 0.55f, 1.0f};
// The stages whose first tutorial points at the install button.
constexpr int kFirstStage = 1;
constexpr int kFirstEventStage = 10001;
}  // namespace

void InGameOpenSlot::OnCreate() {
  if (engine::Button* button = OpenBtn.Get()) {
    // The listener holds a handle instead of this, so a click that arrives after the panel is
    // destroyed finds nothing to call.
    button->OnClick().AddListener([self = engine::Handle<InGameOpenSlot>(this)] {
      if (InGameOpenSlot* panel = self.Get()) {
        panel->OnClickBtn();
      }
    });
    const int stage = WidgetSupport::StageIdx();
    // The stage is read once, at creation; a panel created in another stage never registers its
    // button with the tutorial.
    if (stage == kFirstStage || stage == kFirstEventStage) {
      button->Owner().AddComponent<TutorialRegister>().AddData(
          stage == kFirstStage ? TutorialIdent::Stage1_OpenSlotBtn
                               : TutorialIdent::Stage10001_OpenSlotBtn);
    }
  }
}

void InGameOpenSlot::SetInteractable(bool value) {
  if (engine::Button* button = OpenBtn.Get()) {
    button->SetInteractable(value);
    if (auto* image = button->Owner().GetComponent<engine::Image>()) {
      image->SetColor(value ? kButtonOn : kButtonOff);
    }
  }
}

void InGameOpenSlot::SetPrice(const engine::BigInteger& price) {
  // Stored before subscribing, because the money listener compares against this member and not
  // against the argument.
  Price = price;
  // Drops the subscription of the previous price, so repeated calls do not pile up listeners.
  disposables.Clear();
  if (engine::Text* text = OpenPrice.Get()) {
    text->SetText(price <= engine::BigInteger(0)
                      ? WidgetSupport::Text("str_free")
                      : Varnholt::Utility::CalculateMoneyToString(price));
  }
  // Money exactly equal to the price is enough. The button is set here at once, and the
  // subscription below handles later changes.
  SetInteractable(WidgetSupport::Money() >= Price);
  UserDataSystem* user = FloorData::User();
  if (user != nullptr && user->CurMode != nullptr) {
    disposables.Add(user->CurMode->Money().Subscribe(
        [self = engine::Handle<InGameOpenSlot>(this)](const engine::BigInteger& money) {
          if (InGameOpenSlot* panel = self.Get()) {
            panel->SetInteractable(money >= panel->Price);
          }
        }));
  }
}

void InGameOpenSlot::OnClickBtn() {
  // Taken before it runs: a second tap, or one from inside the purchase, finds none.
  std::function<void()> action = std::move(btnAction);
  // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
  btnAction = nullptr;
  if (action) {
    action();
  }
  // The panel goes off at once, without the "Hide" animation, whether or not there was an action
  // to run.
  isHide = true;
  if (Owner().ActiveSelf()) {
    Owner().SetActive(false);
  }
  disposables.Clear();
}

void InGameOpenSlot::SetDir(int dir) {
  // Only the sign of dir counts. A positive one gives arrow x 84 and pivot 0.85, a negative one
  // the mirror image -84 and 0.15, and 0 centres both; the y values are kept.
  const float x = dir > 0 ? kDirPointerX : (dir < 0 ? -kDirPointerX : 0.0f);
  const float pivot = dir > 0 ? kDirPivotRight : (dir < 0 ? kDirPivotLeft : 0.5f);
  if (engine::RectTransform* arrow = ArrowRectTrans.Get()) {
    arrow->SetAnchoredPosition({x, arrow->AnchoredPosition().y});
  }
  if (engine::RectTransform* body = UIRectTrans.Get()) {
    body->SetPivot({pivot, body->Pivot().y});
  }
}
