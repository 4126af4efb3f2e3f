// The piggy-bank panel of the upgrades popup: the gems every purchase drops in, the gauge to the
// bank's capacity, and the pig's animations.

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/fitted_text.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/popup_piggy_bank.h"
#include "ui/screens/stage/piggy_view.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace {

// Shared by the rise and the fade of the earned-gems label, so one KillById stops both.
constexpr const char* kPiggyTween = "PiggyAni";
constexpr float kEarnRise = 100.0f;
constexpr float kEarnSeconds = 0.5f;

// Without a game root the bank counts as empty.
int StoredPiggyCash() {
  const GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().PiggyCash : 0;
}

}  // namespace

float PopupUpgrades::FullShare(int count) const {
  // A capacity of 0 or less (a remote value) would divide by nothing: the bank reads as full.
  if (piggybank_full_count <= 0) {
    return 1.0f;
  }
  // The casts matter, as integer division would give 0 for any count below the capacity. With a
  // capacity of 120, 30 gives 0.25 and 150 is held at 1.
  return std::clamp(static_cast<float>(count) / static_cast<float>(piggybank_full_count), 0.0f,
                    1.0f);
}

void PopupUpgrades::SetRestingAnimation() {
  PiggyView* pig = Piggy.Get();
  if (pig == nullptr) {
    return;
  }
  const int stored = StoredPiggyCash();
  // Full is tested first, so it wins even if the minimum is above the capacity, and a capacity of
  // 0 also gives it. With a minimum of 50 and a capacity of 100, 49 rests on "Idle", 50 on "Idle2"
  // and 100 on "Full".
  const char* resting = stored >= piggybank_full_count          ? "Full"
                        : stored < piggybank_purchase_min_count ? "Idle"
                                                                : "Idle2";
  pig->SetAnimation(resting, true);
}

void PopupUpgrades::HideFullNoti() {
  if (engine::AnimatorComponent* notice = FullNoti.Get()) {
    Varnholt::Utility::SetActiveCheck(notice->Owner().GetHandle(), false);
  }
  Varnholt::Utility::SetActiveCheck(ArrowObj, false);
}

void PopupUpgrades::UpdatePiggyCash(bool ani) {
  // Read afresh: the remote configuration may have changed them since the popup was made.
  piggybank_get_count = Varnholt::DefineValue("piggybank_get_count").value_or(piggybank_get_count);
  // A define that cannot be read leaves the last known value in place.
  piggybank_full_count =
      Varnholt::DefineValue("piggybank_full_count").value_or(piggybank_full_count);
  // Two amounts are at work below: the stored one decides the full and ready marks, while
  // PiggyCashCount drives the number and the gauge, which may still trail behind gems in flight.
  const int stored = StoredPiggyCash();
  const bool full = stored >= piggybank_full_count;
  if (ani && PiggyCashCount < piggybank_full_count) {
    // One landed drop adds one step and stops at the capacity: 95 with a step of 10 and a capacity
    // of 100 becomes 100. Without ani the caller has already set the count.
    PiggyCashCount = std::min(PiggyCashCount + piggybank_get_count, piggybank_full_count);
  }
  if (engine::Text* text = PiggyCashText.Get()) {
    text->SetText(std::to_string(PiggyCashCount));
  }
  fitted_text::Set(PiggyDesc.Get(),
                   UiTables::Text(full ? "str_piggybank_desc2" : "str_piggybank_desc1"),
                   kPiggyDescSize);
  for (const auto& object : FullObjs) {
    Varnholt::Utility::SetActiveCheck(object, full);
  }
  for (const auto& object : NotFullObjs) {
    Varnholt::Utility::SetActiveCheck(object, !full);
  }
  for (const auto& object : EnablePurchaseObjs) {
    Varnholt::Utility::SetActiveCheck(object, stored >= piggybank_purchase_min_count);
  }
  engine::RectTransform* earnRect =
      PiggyEarnObj ? PiggyEarnObj->GetComponent<engine::RectTransform>() : nullptr;
  // The position and the alpha are both reset, because a rise that was cut short leaves the label
  // part of the way up and partly faded.
  if (earnRect != nullptr) {
    earnRect->SetAnchoredPosition(originPos);
  }
  if (engine::CanvasGroup* alpha = PiggyEarnAlpha.Get()) {
    alpha->SetAlpha(1.0f);
  }
  if (engine::Slider* gauge = PiggyProgress.Get()) {
    gauge->SetNormalizedValue(FullShare(PiggyCashCount));
  }
  if (Config* config = Config::Instance()) {
    SetImageSprite(
        PiggyProgressFill.Get(),
        config->GetCommonImg(PiggyCashCount < piggybank_full_count ? "Common_Progress_Gauge"
                                                                   : "Common_Progress_Gauge_Max"));
  }
  if (!ani) {
    return;
  }
  // The stored amount chooses the branch, so the drop that fills the bank brings up the full
  // notice instead of the rising label.
  if (!full) {
    Varnholt::Utility::SetActiveCheck(PiggyEarnObj, true);
    engine::TweenManager& tweens = GetRuntime().GetTweens();
    // A second purchase can land within the half second; without this the old tweens would go on
    // moving and fading the same label.
    tweens.KillById(kPiggyTween);
    engine::Handle<PopupUpgrades> self(this);
    // Looked up on every step rather than kept, since the popup or its label may go away while the
    // tween runs.
    const auto rect = [self]() -> engine::RectTransform* {
      PopupUpgrades* popup = self.Get();
      return popup != nullptr && popup->PiggyEarnObj
                 ? popup->PiggyEarnObj->GetComponent<engine::RectTransform>()
                 : nullptr;
    };
    tweens
        .To([rect] { return rect() != nullptr ? rect()->AnchoredPosition().y : 0.0f; },
            [rect](float y) {
              if (engine::RectTransform* r = rect()) {
                r->SetAnchoredPosition({r->AnchoredPosition().x, y});
              }
            },
            originPos.y + kEarnRise, kEarnSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetId(kPiggyTween)
        .SetOwner([self] { return static_cast<bool>(self); })
        .OnComplete([self] {
          // Both tweens last equally long, so the fade has run its course when the rise hides the
          // label.
          if (PopupUpgrades* popup = self.Get()) {
            Varnholt::Utility::SetActiveCheck(popup->PiggyEarnObj, false);
          }
        });
    // InExpo holds the label nearly opaque and drops it late: halfway through, its alpha is still
    // about 0.97.
    tweens
        .To(
            [self] {
              PopupUpgrades* popup = self.Get();
              return popup != nullptr && popup->PiggyEarnAlpha ? popup->PiggyEarnAlpha->Alpha()
                                                               : 0.0f;
            },
            [self](float a) {
              PopupUpgrades* popup = self.Get();
              if (popup != nullptr && popup->PiggyEarnAlpha) {
                popup->PiggyEarnAlpha->SetAlpha(a);
              }
            },
            0.0f, kEarnSeconds)
        .SetEase(engine::Ease::InExpo)
        .SetId(kPiggyTween)
        .SetOwner([self] { return static_cast<bool>(self); });
    if (PiggyView* pig = Piggy.Get()) {
      // Played once; the completion handler set in OnCreate then picks the resting animation.
      pig->SetAnimation(PiggyCashCount < piggybank_purchase_min_count ? "Run" : "Run2", false);
    }
    return;
  }
  if (PiggyView* pig = Piggy.Get()) {
    // A run in progress is not cut off, because its completion leads to SetRestingAnimation, which
    // chooses "Full" by itself. A pig already on "Full" is not restarted.
    if (pig->CurrentAnimation() == "Idle" || pig->CurrentAnimation() == "Idle2") {
      pig->SetAnimation("Full", true);
    }
  }
  if (engine::AnimatorComponent* notice = FullNoti.Get()) {
    // The notice is woken before its animator is driven.
    Varnholt::Utility::SetActiveCheck(notice->Owner().GetHandle(), true);
    notice->SetTrigger("Hide");
    notice->Play("Show");
  }
  // The arrow stays up until HideFullNoti takes it down.
  Varnholt::Utility::SetActiveCheck(ArrowObj, true);
}

void PopupUpgrades::OnClickPiggyBank() {
  Varnholt::UISystem* ui = GetUISystem();
  if (ui == nullptr || !PiggyBtn) {
    return;
  }
  // Remembered so that the closing callback can tell whether the stored amount changed while the
  // bank was open.
  const int before = StoredPiggyCash();
  engine::Handle<PopupUpgrades> self(this);
  // The panel's button is put away only once the piggy bank is really up, so a bank that
  // cannot open leaves the panel as it was.
  ui->OpenUI<PopupPiggyBank>(
      [self](PopupPiggyBank*) {
        if (PopupUpgrades* popup = self.Get(); popup != nullptr && popup->PiggyBtn) {
          Varnholt::Utility::SetActiveCheck(popup->PiggyBtn->Owner().GetHandle(), false);
        }
      },
      [self, before] {
        PopupUpgrades* popup = self.Get();
        if (popup == nullptr || !popup->PiggyBtn) {
          return;
        }
        // The button returns whether or not the amount changed; only the redraw depends on that.
        Varnholt::Utility::SetActiveCheck(popup->PiggyBtn->Owner().GetHandle(), true);
        if (StoredPiggyCash() != before) {
          // Redrawn where the bank now stands: a drop animation would add one step to it.
          popup->PiggyCashCount = StoredPiggyCash();
          popup->UpdatePiggyCash(false);
        }
      });
}
