/*
 * Shows one shop suitcase offer and carries out its purchase. OpenFor opens the popup and calls
 * Show, which reads the offer and the player's opening count, picks the suitcase row, and fills
 * the price, picture, guarantee and odds. A tap on a pay button reaches OnClickBuy, which plans
 * the payment anew, buys, and hands the drawn costume to PageGacha; when that page closes, the
 * shop rows and the caller's callback are refreshed. ShopBoxIdx and NextFixedGrade carry the offer
 * from Show to the later steps, so Show must run first.
 */
#include "ui/screens/collection/popup_suitcase_detail.h"

#include <memory>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_insufficient.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/page_gacha.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/collection/suitcase_parts.h"

namespace {

void Switch(const engine::Handle<engine::SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

// Switches the object that carries the part, so its children go with it. An empty or dead handle
// is skipped.
template <class T>
void SwitchOwner(const engine::Handle<T>& part, bool on) {
  if (T* alive = part.Get()) {
    Switch(alive->Owner().GetHandle(), on);
  }
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* alive = text.Get()) {
    alive->SetText(value);
  }
}

// The arguments fill the text's placeholders in the order given.
std::string Format(std::string_view key, std::initializer_list<std::string> args) {
  const std::vector<std::string> list(args);
  return Varnholt::LocalizeExtention::FillPlaceholders(UiTables::Text(key), list);
}

// After an opening the shop's suitcase rows show the new counts and keys.
void RedrawShop(const std::function<void()>& afterOpening) {
  // The shop page may not exist when the suitcase was opened from elsewhere; the caller's callback
  // still runs then.
  if (GameRoot* root = GameRoot::Existing()) {
    if (PageShop* shop = root->UISystem().GetUI<PageShop>()) {
      shop->UpdateBox();
    }
  }
  if (afterOpening) {
    afterOpening();
  }
}

}  // namespace

void PopupSuitCaseDetail::OpenFor(int shopBoxIdx, std::function<void()> afterChange) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  root->UISystem().OpenUI<PopupSuitCaseDetail>(
      [shopBoxIdx, afterChange](PopupSuitCaseDetail* popup) {
        // Stored before Show so that a buy made from this show already has it. The popup's own
        // close uses the second copy passed to OpenUI below.
        popup->afterOpening_ = afterChange;
        popup->Show(shopBoxIdx);
      },
      afterChange);
}

void PopupSuitCaseDetail::OnCreate() {
  UIBase::OnCreate();
  // The tutorial's open button is whichever way to pay is shown; each show points it there.
  Owner().AddComponent<TutorialRegister>().AddData(TutorialIdent::PopupSuitcaseDetail_Open);
  const engine::Handle<PopupSuitCaseDetail> self(this);
  // One handler serves all three buttons, because PlanBuy decides how to pay from the player's
  // data and not from the button that was tapped.
  for (const auto& handle : {AdsBtn, BuyBtn, BuyGemBtn}) {
    if (engine::Button* button = handle.Get()) {
      button->OnClick().AddListener([self] {
        if (PopupSuitCaseDetail* popup = self.Get()) {
          popup->OnClickBuy();
        }
      });
    }
  }
}

void PopupSuitCaseDetail::OnDisable() {
  // Drops the event subscriptions while the popup is off; the next Show of an event offer adds
  // them again.
  disposables.Clear();
  UIBase::OnDisable();
}

void PopupSuitCaseDetail::Show(int shopBoxIdx) {
  // Subscriptions of the offer shown before go first, or its event could still write the time or
  // close the popup for the new one.
  disposables.Clear();
  buyTaken_ = false;
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  const auto* offers = UiTables::Table<Varnholt::ShopSuitCase>();
  const Varnholt::ShopSuitCaseData* offer =
      offers != nullptr ? offers->GetData(shopBoxIdx) : nullptr;
  // Stays -1 for a suitcase without a guarantee; only a positive fixed_count sets it further down.
  NextFixedGrade = -1;
  ShopBoxIdx = shopBoxIdx;
  if (root == nullptr || tables == nullptr || offer == nullptr) {
    engine::Log().error("ShopSuitCase has no offer {}", shopBoxIdx);
    return;
  }
  UserDataSystem& user = root->UserData();
  const bool ad = offer->price_type() == CostumeSystem::kAdPriceType;
  SwitchOwner(AdsBtn, ad);
  SwitchOwner(BuyBtn, !ad);
  // This offer's own opening count drives the rest: which Suitcase row opens, the ad step and how
  // far the guarantee is.
  const int openings = user.GetRecordCount(Config::RecordCountKeys::OpenSuitCase, shopBoxIdx);
  // With no row to open this becomes -1, and the row lookup below is then expected to fail and end
  // the show with a log entry.
  OpenBoxIdx = CostumeSystem::OpenBoxIdx(*offer, openings).value_or(-1);
  if (ad) {
    // The ad mark shows only at the step that takes an ad; at other steps the same button appears
    // without it.
    Switch(AdsIcon, CostumeSystem::AdStep(openings) == CostumeSystem::kAdWatchedStep);
    SwitchOwner(BuyGemBtn, false);
  } else {
    // One key is enough, so exactly one of the two buttons stays on: no key shows the gem price,
    // while three keys show the key button with "3/1".
    const int keys = CostumeSystem::KeyCount(user, offer->key_idx());
    SwitchOwner(BuyGemBtn, keys < 1);
    SwitchOwner(BuyBtn, keys > 0);
    SetText(NeedGemText, std::to_string(offer->price()));
    if (keys > 0) {
      SetImageSprite(NeedIcon.Get(), ProjectUtility::GetItemImg(offer->key_idx()));
      SetText(NeedText, std::to_string(keys) + "/1");
      if (engine::Button* buy = BuyBtn.Get()) {
        buy->SetInteractable(true);
      }
    }
  }
  // Repeats the choice made above, so that the tutorial points at the button the player can see.
  // With that handle empty the old target stays.
  if (auto* open = Owner().GetComponent<TutorialRegister>()) {
    const engine::Handle<engine::Button>& shown =
        ad ? AdsBtn : (CostumeSystem::KeyCount(user, offer->key_idx()) > 0 ? BuyBtn : BuyGemBtn);
    if (shown) {
      open->Target = shown->Owner().GetHandle();
    }
  }
  const auto* boxes = tables->GetTable<Varnholt::Suitcase>();
  const Varnholt::SuitcaseData* box = boxes != nullptr ? boxes->GetData(OpenBoxIdx) : nullptr;
  // Set before the row check, so the name is right even when the offer leads to no suitcase.
  SetText(BoxName, UiTables::Text(offer->name()));
  if (box == nullptr) {
    engine::Log().error("ShopSuitCase offer {} opens no Suitcase row", shopBoxIdx);
    return;
  }
  if (Config* config = Config::Instance()) {
    // The suitcase drawings live with the suitcase pictures when the shop has none of its own.
    std::optional<SpriteRef> icon = config->GetDynamicShop(box->icon());
    if (!icon) {
      icon = config->GetBoxImage(box->icon());
    }
    SetImageSprite(BoxIcon.Get(), icon);
    SetImageSprite(BoxIconShadow.Get(), icon);
    // With a picture from neither source, both images are hidden instead of showing an empty or
    // earlier one.
    SwitchOwner(BoxIcon, icon.has_value());
    SwitchOwner(BoxIconShadow, icon.has_value());
  }
  SwitchOwner(BoxDesc, box->fixed_count() > 0);
  if (box->fixed_count() > 0) {
    // Openings so far are turned into the number left until the guaranteed grade, which the text
    // shows next to that grade's name.
    const int remaining = CostumeSystem::GuaranteeRemaining(box->fixed_count(), openings);
    SetText(BoxDesc, Format("str_suitcase_fixed_reward",
                            {UiTables::Text(CostumeSystem::GradeNameKey(box->fixed_grade())),
                             std::to_string(remaining)}));
    NextFixedGrade = CostumeSystem::NextFixedGrade(*box, openings);
  }
  // The odds rows: one per grade with a weight, grown from the template as needed.
  const std::vector<CostumeSystem::GradeOdds> odds = CostumeSystem::Odds(*box);
  // Rows are reused between shows: all are hidden, missing ones are built, then as many as needed
  // are switched on. With 4 rows and 6 odds, 2 are built; a later offer with 3 odds leaves the
  // other 3 hidden.
  if (engine::SceneObject* rows = RatioRoot.Get()) {
    for (std::size_t i = 0; i < rows->ChildCount(); ++i) {
      rows->Child(i).SetActive(false);
    }
    // Each call has to add one child to rows, since the child count is what ends this loop.
    while (rows->ChildCount() < odds.size() && RatioObj) {
      RatioObj(*rows).SetActive(false);
    }
    for (std::size_t i = 0; i < odds.size() && i < rows->ChildCount(); ++i) {
      if (auto* row = rows->Child(i).GetComponent<ItemRankPercentage>()) {
        rows->Child(i).SetActive(true);
        row->Set(odds[i].grade, odds[i].percent);
      }
    }
  }
  const bool event = offer->type() == CostumeSystem::kEventOfferType;
  Switch(remainTimeObj, event);
  if (event) {
    Varnholt::EventSystem& events = root->EventSystem();
    const engine::Handle<PopupSuitCaseDetail> self(this);
    disposables.Add(events.EventTimeProperty.Subscribe([self](int seconds) {
      if (PopupSuitCaseDetail* popup = self.Get()) {
        SetText(popup->remainTimeText,
                Format("str_remaining_time",
                       {Varnholt::Utility::GetTimeStringFormattingTwoDigit(seconds)}));
      }
    }));
    // A change of the open event closes the popup once the event can no longer be entered, so its
    // offer does not stay on screen.
    disposables.Add(events.CurOpenedEventIdx.Subscribe([self](int) {
      PopupSuitCaseDetail* popup = self.Get();
      GameRoot* live = GameRoot::Existing();
      if (popup != nullptr && live != nullptr && !live->EventSystem().isEnableEnter()) {
        popup->Hide();
      }
    }));
  }
}

// The plan is made from the player's data at the tap, so a key or gem change since Show is taken
// into account. Every plan ends with the popup hidden.
void PopupSuitCaseDetail::OnClickBuy() {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  // One buy per show: a repeated tap while the popup hides opens nothing more.
  if (root == nullptr || tables == nullptr || buyTaken_ || !IsOpen()) {
    return;
  }
  buyTaken_ = true;
  UserDataSystem& user = root->UserData();
  const CostumeSystem::BuyPlan plan = CostumeSystem::PlanBuy(user, *tables, ShopBoxIdx);
  const engine::Handle<PopupSuitCaseDetail> self(this);
  // The offer and callback are copied out because the opening may come after this popup has closed
  // or been shown for another offer.
  const int shopBoxIdx = ShopBoxIdx;
  const auto afterOpening = afterOpening_;
  // Shared by the ad and paid paths. A null costume means nothing was drawn, and no page opens.
  const auto showOpening = [shopBoxIdx, afterOpening](std::shared_ptr<CostumeData> costume) {
    GameRoot* live = GameRoot::Existing();
    if (live == nullptr || !costume) {
      return;
    }
    const CostumeData drawn = *costume;
    live->UISystem().OpenUI<PageGacha>(
        [shopBoxIdx, drawn](PageGacha* page) { page->Show(shopBoxIdx, drawn); },
        [afterOpening] { RedrawShop(afterOpening); });
  };
  switch (plan.step) {
    // The costume arrives through the callback here, so the buy event is sent before the opening
    // starts. The paid path below sends it only after Buy has returned a costume.
    case CostumeSystem::BuyPlan::Step::OpenFree:
    case CostumeSystem::BuyPlan::Step::NeedsAd:
      CostumeSystem::SendBuyEvent(user, ShopBoxIdx, plan);
      CostumeSystem::BuyAdSuitcase(ShopBoxIdx, plan.nextFixedGrade, showOpening);
      break;
    case CostumeSystem::BuyPlan::Step::PayKey:
    case CostumeSystem::BuyPlan::Step::PayGems:
      if (std::shared_ptr<CostumeData> costume =
              CostumeSystem::Buy(user, *tables, ShopBoxIdx, plan)) {
        CostumeSystem::SendBuyEvent(user, ShopBoxIdx, plan);
        showOpening(std::move(costume));
      }
      break;
    case CostumeSystem::BuyPlan::Step::ShortOfGems:
      // A player whose shop is unlocked gets the popup for missing gems; before that only a toast
      // tells them.
      if (ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::shop)) {
        root->UISystem().OpenUI<PopupInsufficient>();
      } else {
        root->UISystem().OpenUI<PopupToastmessage>([](PopupToastmessage* toast) {
          toast->Show("", UiTables::Text("str_toast_notenough_gem"));
        });
      }
      break;
    case CostumeSystem::BuyPlan::Step::Broken:
      break;
  }
  Hide();
}

// Goes straight to a given Suitcase row without PlanBuy or the buy event, and leaves the popup
// open. It uses the offer and guaranteed grade from the last Show.
void PopupSuitCaseDetail::OpenBox(int boxIdx) {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  const std::shared_ptr<CostumeData> costume =
      CostumeSystem::OpenBox(root->UserData(), *tables, ShopBoxIdx, boxIdx, NextFixedGrade);
  if (!costume) {
    return;
  }
  const int shopBoxIdx = ShopBoxIdx;
  const CostumeData drawn = *costume;
  const auto afterOpening = afterOpening_;
  root->UISystem().OpenUI<PageGacha>(
      [shopBoxIdx, drawn](PageGacha* page) { page->Show(shopBoxIdx, drawn); },
      [afterOpening] { RedrawShop(afterOpening); });
}
