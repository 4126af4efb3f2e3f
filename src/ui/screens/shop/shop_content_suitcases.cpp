/*
 * Runs the shop's suitcase section: a card per offer, a panel for the ad suitcase's repeating
 * steps, and the event's offer in a group of its own. Build makes the fixed slots, InitList gives
 * each slot the table row at the same position, and a click goes from the card through clickAction
 * to OnClickBox, which opens the detail screen and redraws the section when that closes. The steps
 * and guarantees are worked out from the recorded opening counts. Subscriptions end when a card or
 * the section is disabled, so Init has to run again on the next show.
 */
#include "ui/screens/shop/shop_content_suitcases.h"

#include <memory>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/log/log.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "playerdata/records/item_data.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/shop/shop_look.h"
#include "ui/screens/shop/shop_section_frame.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

// The price_type of an offer opened through the ad steps; its card takes no part in the key or gem
// price.
constexpr int kAdPrice = 2;
constexpr int kEventOffer = 2;
// The ad step whose opening needs a watched ad.
constexpr int kAdNeededStep = 2;
// One full turn of the highlight, so it moves 72 degrees a second.
constexpr float kSpinSeconds = 5.0f;

const Varnholt::ShopSuitCaseData* OfferRow(int idx) {
  const auto* table = UiTables::Table<Varnholt::ShopSuitCase>();
  return table != nullptr ? table->GetData(idx) : nullptr;
}

const Varnholt::SuitcaseData* SuitcaseRow(int idx) {
  const auto* table = UiTables::Table<Varnholt::Suitcase>();
  return table != nullptr ? table->GetData(idx) : nullptr;
}

// Counts are kept per offer, not per suitcase, so the ad offer's three steps share one count.
// Without a game root the result is 0, which callers read as the first step.
int Openings(int offerIdx) {
  const GameRoot* root = GameRoot::Existing();
  return root != nullptr
             ? root->UserData().GetRecordCount(Config::RecordCountKeys::OpenSuitCase, offerIdx)
             : 0;
}

// The Suitcase row an ad step opens.
int AdStepSuitcase(int step) {
  // The define names count from 1 while steps count from 0: step 0 reads shop_ad_suitcase_idx1 and
  // step 2 reads shop_ad_suitcase_idx3. A missing define gives 0.
  return Varnholt::DefineValue("shop_ad_suitcase_idx" + std::to_string(step + 1)).value_or(0);
}

void Show(const engine::Handle<engine::SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

// Switches the whole object the component sits on, not just the component; a null part is skipped.
void Show(const engine::Component* part, bool on) {
  if (part != nullptr) {
    part->Owner().SetActive(on);
  }
}

}  // namespace

// --- one offer ---

void ItemShopSuitCase::OnCreate() {
  if (engine::Button* button = Btn.Get()) {
    // The listener holds a handle instead of this, so a click that arrives after the row is gone
    // does nothing.
    button->OnClick().AddListener([self = engine::Handle<ItemShopSuitCase>(this)] {
      if (ItemShopSuitCase* row = self.Get()) {
        row->OnClickItem();
      }
    });
  }
}

// Nothing here is restored on enable: both the subscriptions and the turn come back only through
// Init.
void ItemShopSuitCase::OnDisable() {
  disposables.Clear();
  StopSpin();
}

// The turn runs in the runtime's tween manager, not in the row, so it has to be stopped when the
// row goes.
void ItemShopSuitCase::OnDestroy() {
  StopSpin();
}

void ItemShopSuitCase::StopSpin() {
  spin_.Kill();
  spin_ = {};
}

// Can be called repeatedly on the same row, as InitList does after each closed detail screen. The
// old subscriptions are dropped before the early return, so a row whose offer isn't found doesn't
// keep listening for its previous one.
void ItemShopSuitCase::Init(int idx) {
  Idx = idx;
  Info = OfferRow(idx);
  DrawSuitCase();
  disposables.Clear();
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr || Info == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  engine::Handle<ItemShopSuitCase> self(this);
  const auto refresh = [self] {
    if (ItemShopSuitCase* row = self.Get()) {
      row->UpdatePriceBtn();
    }
  };
  // The subscription goes into disposables, so the next Init or a disable ends it and refreshes
  // don't pile up.
  const auto watch = [this, refresh](ItemData& item) {
    item.CountProperty.Subscribe([refresh](const int&) { refresh(); }).AddTo(disposables);
  };
  // Every item is watched, not just the key, because UpdatePriceBtn searches the list afresh
  // anyway. Items added later are caught by ObserveAdd below; without it, a first key arriving as
  // a new record would leave the gem price standing.
  for (const auto& item : user.ItemData) {
    if (item) {
      watch(*item);
    }
  }
  user.ItemData
      .ObserveAdd([watch, refresh](const engine::ListAddEvent<std::shared_ptr<ItemData>>& added) {
        refresh();
        if (added.value) {
          watch(*added.value);
        }
      })
      .AddTo(disposables);
  if (Info->type() == kEventOffer) {
    root->EventSystem()
        .EventTimeProperty
        .Subscribe([self](const int& seconds) {
          if (ItemShopSuitCase* row = self.Get()) {
            row->UpdateLimitTime(seconds);
          }
        })
        .AddTo(disposables);
  }
}

// Settles the suitcase first, then the texts and the highlight mark, and starts the turn last
// because it depends on whether the mark ended up shown.
void ItemShopSuitCase::DrawSuitCase() {
  if (Info == nullptr) {
    return;
  }
  int suitcaseIdx = Info->suitcase_idx();
  if (Info->price_type() == kAdPrice) {
    // The steps repeat: after 4 openings 4 % 3 = 1, so the second step's suitcase is shown,
    // without the ad mark. After 5 the step is 2 and the mark appears.
    const int step = Openings(Idx) % ShopContentSuitCases::kAdSteps;
    suitcaseIdx = AdStepSuitcase(step);
    Show(SpecialObj, step == kAdNeededStep);
    Show(PriceIcon.Get(), step == kAdNeededStep);
  } else {
    UpdatePriceBtn();
    Show(SpecialObj, false);
  }
  const Varnholt::SuitcaseData* suitcase = SuitcaseRow(suitcaseIdx);
  SetText(Title.Get(), UiTables::Text(Info->name()));
  SetImageSprite(Icon.Get(), suitcase != nullptr ? AnySprite(suitcase->icon()) : std::nullopt);
  // A fixed_count of 0 means no guarantee; the check also keeps the remainder below from dividing
  // by zero.
  const bool guaranteed = suitcase != nullptr && suitcase->fixed_count() > 0;
  Show(Desc.Get(), guaranteed);
  if (guaranteed) {
    // Runs from fixed_count down to 1, never 0. With a fixed_count of 10, 23 openings leave 10 - 3
    // = 7, 29 leave 1, and 30 start again at 10.
    const int remaining = suitcase->fixed_count() - Openings(Idx) % suitcase->fixed_count();
    SetText(Desc.Get(),
            Format("str_suitcase_fixed_reward",
                   {UiTables::Text("str_grade" + std::to_string(suitcase->fixed_grade())),
                    std::to_string(remaining)}));
    // The ad offer's mark says that its step needs an ad; the others' that the next opening
    // is the guaranteed one.
    if (Info->price_type() != kAdPrice) {
      Show(SpecialObj, remaining == 1);
    }
  }
  // One turn per row: a redraw replaces the turn it started before.
  StopSpin();
  engine::SceneObject* special = SpecialObj.Get();
  if (special != nullptr && special->ActiveSelf()) {
    engine::Handle<engine::SceneObject> target = SpecialObj;
    // The end lies exactly 360 degrees past the current angle, say from 40 to 400, so each restart
    // falls on the same orientation and the loop shows no jump. Linear easing keeps the speed even
    // across it. The callbacks go through the handle because the tween can outlast the object.
    engine::Tween& turn = GetRuntime()
                              .GetTweens()
                              .To([target] { return target ? target->LocalRotation() : 0.0f; },
                                  [target](float degrees) {
                                    if (engine::SceneObject* live = target.Get()) {
                                      live->SetLocalRotation(degrees);
                                    }
                                  },
                                  special->LocalRotation() + 360.0f, kSpinSeconds)
                              .SetEase(engine::Ease::Linear)
                              .SetLoops(-1, engine::LoopType::Restart)
                              .SetOwner([target] { return static_cast<bool>(target); });
    spin_ = turn.Handle();
  }
}

// Leaves the ad offer alone, since Build has already written its fixed price. For the others a
// held key takes precedence over gems, and this runs again on each change to an item's count.
void ItemShopSuitCase::UpdatePriceBtn() {
  if (Info == nullptr || Info->price_type() == kAdPrice) {
    return;
  }
  GameRoot* root = GameRoot::Existing();
  int keys = 0;
  if (root != nullptr) {
    for (const auto& item : root->UserData().ItemData) {
      if (item && item->ItemIdx == Info->key_idx()) {
        keys = item->CountProperty.Value();
      }
    }
  }
  Config* config = Config::Instance();
  if (keys > 0) {
    const auto* items = UiTables::Table<Varnholt::ItemInfo>();
    const auto* key = items != nullptr ? items->GetData(Info->key_idx()) : nullptr;
    SetImageSprite(PriceIcon.Get(), key != nullptr ? AnySprite(key->icon()) : std::nullopt);
    // Held over needed: three keys show as "3/1", one key being the price of an opening.
    SetText(PriceText.Get(), std::to_string(keys) + "/1");
  } else {
    SetImageSprite(PriceIcon.Get(), config != nullptr
                                        ? config->GetCurrencyImg(Config::CurrencyID::Cash, false)
                                        : std::nullopt);
    SetText(PriceText.Get(), std::to_string(Info->price()));
  }
}

void ItemShopSuitCase::UpdateLimitTime(int remainTime) {
  SetText(limitTime.Get(), Varnholt::Utility::GetTimeStringFormattingShort(remainTime));
}

void ItemShopSuitCase::OnClickItem() {
  if (clickAction) {
    clickAction(Idx);
  }
}

// --- the section ---

void ShopContentSuitCases::OnCreate() {
  // Filled here as well as in Init, so the slots have their offers from creation on. The step
  // icons below are set just this once, as they depend on the defines and not on the player's
  // progress; UpdateAdStat only recolours them.
  InitList();
  for (int i = 0; i < kAdSteps; ++i) {
    const Varnholt::SuitcaseData* suitcase = SuitcaseRow(AdStepSuitcase(i));
    SetImageSprite(AdsBoxImage[static_cast<std::size_t>(i)].Get(),
                   suitcase != nullptr ? AnySprite(suitcase->icon()) : std::nullopt);
  }
}

void ShopContentSuitCases::OnDisable() {
  adDisposables.Clear();
  eventDisposables.Clear();
}

// Brings back the subscriptions that OnDisable dropped, so it belongs to each show of the section.
void ShopContentSuitCases::Init() {
  InitList();
  SetAdStep();
  SetEventStep();
}

void ShopContentSuitCases::InitList() {
  const auto* table = UiTables::Table<Varnholt::ShopSuitCase>();
  const int tableRows = table != nullptr ? static_cast<int>(table->DataList().size()) : 0;
  // With no table the row count is 0. The result must not exceed tableRows, because the loop below
  // reads the table at each index under it without a further check.
  const int shown = RowsShown("ShopSuitCase", tableRows, static_cast<int>(items.size()));
  engine::Handle<ShopContentSuitCases> self(this);
  engine::SceneObject* starter = nullptr;
  engine::SceneObject* firstPaid = nullptr;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    ItemShopSuitCase* item = items[static_cast<std::size_t>(i)].Get();
    if (item == nullptr) {
      continue;
    }
    if (i >= shown) {
      item->Owner().SetActive(false);
      continue;
    }
    const Varnholt::ShopSuitCaseData& offer = table->DataList()[static_cast<std::size_t>(i)];
    item->Init(offer.idx());
    // Replaced on each pass, so repeated calls leave one action per card. It passes on the offer's
    // idx, not the slot's position.
    item->clickAction = [self](int idx) {
      if (ShopContentSuitCases* section = self.Get()) {
        section->OnClickBox(idx);
      }
    };
    if (offer.idx() == CostumeSystem::kStarterOfferIdx) {
      starter = &item->Owner();
    } else if (firstPaid == nullptr && offer.price_type() != CostumeSystem::kAdPriceType &&
               offer.type() != CostumeSystem::kEventOfferType) {
      firstPaid = &item->Owner();
    }
  }
  // The costume tutorial opens the starter suitcase; offers without it lead to the first one
  // bought with a key or gems. One register on the section follows the row that shows it.
  TutorialRegister* target = Owner().GetComponent<TutorialRegister>();
  // InitList runs many times; the register and its ident are added on the first pass only, and
  // later passes just move the target.
  if (target == nullptr) {
    target = &Owner().AddComponent<TutorialRegister>();
    target->AddData(TutorialIdent::Shop_Suitcase102);
  }
  engine::SceneObject* pointed = starter != nullptr ? starter : firstPaid;
  // With neither a starter nor a paid offer on show, the target is the section itself, so it is
  // never left on an earlier row.
  target->Target = pointed != nullptr ? pointed->GetHandle() : Owner().GetHandle();
}

void ShopContentSuitCases::OnClickBox(int itemIdx) {
  // EnableAdRoot is shown only while no cooldown runs, so its state doubles as the test for
  // whether the ad suitcase can be opened.
  if (itemIdx == AD_SUITCASE && !(EnableAdRoot && EnableAdRoot->ActiveSelf())) {
    return;
  }
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  engine::Handle<ShopContentSuitCases> self(this);
  // An opening changes the counts and perhaps the keys, so the cards are filled again. The ad
  // offer also needs SetAdStep, because UpdateAdsTime gave up its subscription when the last
  // cooldown ended and the new one would go unseen.
  auto closed = [self, itemIdx] {
    if (ShopContentSuitCases* section = self.Get()) {
      section->InitList();
      if (itemIdx == AD_SUITCASE) {
        section->SetAdStep();
      }
    }
  };
  if (!root->screens.openSuitcaseDetail) {
    engine::Log().info("no suitcase detail to open for offer {}", itemIdx);
    // Runs the callback at once, so the section is redrawn just as after a closed detail screen.
    closed();
    return;
  }
  root->screens.openSuitcaseDetail(itemIdx, std::move(closed));
}

// Starts from an empty group, so calling it on each show and after each ad opening leaves at most
// one cooldown subscription.
void ShopContentSuitCases::SetAdStep() {
  adDisposables.Clear();
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  engine::ReactiveProperty<int>& remain = root->UserData().ShopData.ADRemainTimeProperty;
  engine::Handle<ShopContentSuitCases> self(this);
  remain
      .Subscribe([self](const int& seconds) {
        if (ShopContentSuitCases* section = self.Get()) {
          section->UpdateAdsTime(seconds);
        }
      })
      .AddTo(adDisposables);
  UpdateAdsTime(remain.Value());
  // UpdateAdsTime reaches UpdateAdStat only when the time is up, so during a cooldown this call is
  // what draws the step marks and shows the remaining time.
  UpdateAdStat(remain.Value());
}

// Runs on each change of the remaining seconds. The text is held at 0 for negative values, while
// colour and availability switch at 0 or less.
void ShopContentSuitCases::UpdateAdsTime(int remainTime) {
  SetText(RemainTime.Get(),
          Format("str_suitcase_ad_nextin",
                 {Varnholt::Utility::GetTimeStringFormattingTwoDigit(std::max(0, remainTime))}));
  const engine::Color colour = KeyColour(remainTime <= 0 ? "Default_Green" : "CostumeBg_Common");
  for (engine::Image* image : {EnableAdImg.Get(), EnableAdFrameImg.Get()}) {
    if (image != nullptr) {
      image->SetColor(colour);
    }
  }
  if (remainTime <= 0) {
    UpdateAdStat(remainTime);
    // Over: the panel stands available until the next opening starts a new cooldown.
    adDisposables.Clear();
  }
}

void ShopContentSuitCases::UpdateAdStat(int remainTime) {
  Show(EnableAdRoot, remainTime <= 0);
  Show(RemainTime.Get(), remainTime > 0);
  // After 4 openings the step is 1: mark 0 is Completed, mark 1 Now and mark 2 Next. The colour
  // keys follow from that, such as SuitCase_Ads_Now_Icon, so the state words must match the colour
  // table's keys.
  const int step = Openings(AD_SUITCASE) % kAdSteps;
  for (int i = 0; i < kAdSteps; ++i) {
    const std::string state = i == step ? "Now" : (i < step ? "Completed" : "Next");
    const auto colour = [&state](const char* part) {
      return KeyColour("SuitCase_Ads_" + state + "_" + part);
    };
    const auto k = static_cast<std::size_t>(i);
    if (engine::Image* icon = AdsBoxImage[k].Get()) {
      icon->SetColor(colour("Icon"));
    }
    if (engine::Image* frame = AdsBoxFrame[k].Get()) {
      frame->SetColor(colour("Frame"));
    }
    if (engine::Image* inner = AdsBoxInner[k].Get()) {
      inner->SetColor(colour("Inner"));
    }
  }
  // Arrow i leads from step i to step i + 1 and is lit only when that next step is current: none
  // at step 0, arrow 0 at step 1, arrow 1 at step 2.
  for (int i = 0; i < kAdSteps - 1; ++i) {
    if (engine::Image* arrow = AdsArrow[static_cast<std::size_t>(i)].Get()) {
      arrow->SetEnabled(step == i + 1);
    }
  }
}

// Listens for changes of the opened event and shows the group only if the event can be entered and
// the player has unlocked event content. Both are asked again on each change, and the game root is
// looked up afresh because the callback may run much later.
void ShopContentSuitCases::SetEventStep() {
  eventDisposables.Clear();
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  engine::Handle<engine::SceneObject> layout = eventLayout;
  root->EventSystem()
      .CurOpenedEventIdx
      .Subscribe([layout](const int&) {
        GameRoot* live = GameRoot::Existing();
        const bool open = live != nullptr && live->EventSystem().isEnableEnter() &&
                          ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::eventopen);
        Varnholt::Utility::SetActiveCheck(layout, open);
      })
      .AddTo(eventDisposables);
}

// --- template ---

namespace {

ItemShopSuitCase& BuildOffer(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                             const std::string& name, const RectSpec& rect) {
  engine::SceneObject& card = b.Node(parent, name, rect);
  Panel(card, kCard, true);
  auto& row = card.AddComponent<ItemShopSuitCase>();
  row.Btn = &card.AddComponent<engine::Button>();
  const float w = rect.sizeDelta.x;
  engine::SceneObject& special =
      b.Node(card, "SpecialObj", RectSpec::Centered({170.0f, 170.0f}, {0.0f, 24.0f}));
  Panel(special, {1.0f, 0.86f, 0.4f, 0.45f});
  row.SpecialObj = special.GetHandle();
  row.Title =
      &Label(b.Node(card, "Title", RectSpec::At({0.5f, 1.0f}, {w - 10.0f, 40.0f}, {0.0f, -24.0f})),
             24.0f, kInk);
  row.Icon = &Sprite(b.Node(card, "Icon", RectSpec::Centered({110.0f, 110.0f}, {0.0f, 14.0f})),
                     std::nullopt);
  row.Desc =
      &Label(b.Node(card, "Desc", RectSpec::At({0.5f, 0.0f}, {w - 12.0f, 44.0f}, {0.0f, 92.0f})),
             18.0f, kHeader);
  row.limitTime = &Label(
      b.Node(card, "limitTime", RectSpec::At({0.5f, 1.0f}, {w - 10.0f, 30.0f}, {0.0f, -56.0f})),
      20.0f, kSale);
  engine::SceneObject& price =
      b.Node(card, "Price", RectSpec::At({0.5f, 0.0f}, {w - 40.0f, 56.0f}, {0.0f, 38.0f}));
  Panel(price, kPrice);
  row.PriceIcon =
      &Sprite(b.Node(price, "PriceIcon", RectSpec::At({0.0f, 0.5f}, {42.0f, 42.0f}, {30.0f, 0.0f})),
              std::nullopt);
  // On a card 320 wide the text is 210 wide with its centre at 60 + 105 = 165, so it starts at 60,
  // clear of the icon, which ends at 51.
  row.PriceText = &Label(
      b.Node(price, "PriceText",
             RectSpec::At({0.0f, 0.5f}, {w - 110.0f, 50.0f}, {60.0f + (w - 110.0f) / 2.0f, 0.0f})),
      26.0f, kLight);
  return row;
}

}  // namespace

ShopContentSuitCases& ShopContentSuitCases::Build(Varnholt::ScreenBuilder& b,
                                                  engine::SceneObject& parent) {
  constexpr engine::Vec2 kCell{320.0f, 270.0f};
  constexpr float kAdPanelHeight = 170.0f;
  // The factor 2 is the number of card lines, kRows offers at two a line. Together with the panel
  // that makes 170 + 2 * 286 + 24 = 766 below the title; raising kRows past 4 needs a larger
  // factor.
  const float height = kSectionTitleHeight + kAdPanelHeight + 2.0f * (kCell.y + 16.0f) + 24.0f;
  engine::SceneObject& node =
      SectionFrame(b, parent, "ShopContentSuitCases", "str_shop_section_suitcase", height);
  auto& section = node.AddComponent<ShopContentSuitCases>();

  // The ad suitcase's panel: three step marks joined by arrows, and the cooldown.
  engine::SceneObject& ads =
      b.Node(node, "AdPanel",
             RectSpec::At({0.5f, 1.0f}, {660.0f, kAdPanelHeight - 10.0f},
                          {0.0f, -kSectionTitleHeight - kAdPanelHeight / 2.0f}));
  Panel(ads, kCard);
  for (int i = 0; i < kAdSteps; ++i) {
    // The marks stand at 60, 190 and 320, and the arrows 65 further on, at 125 and 255, halfway
    // between two marks.
    const float x = 60.0f + static_cast<float>(i) * 130.0f;
    engine::SceneObject& frame = b.Node(ads, "AdsBoxFrame" + std::to_string(i),
                                        RectSpec::At({0.0f, 0.5f}, {100.0f, 100.0f}, {x, 10.0f}));
    section.AdsBoxFrame[static_cast<std::size_t>(i)] = &Panel(frame, engine::Color{});
    section.AdsBoxInner[static_cast<std::size_t>(i)] =
        &Panel(b.Node(frame, "Inner", RectSpec::Centered({88.0f, 88.0f})), engine::Color{});
    section.AdsBoxImage[static_cast<std::size_t>(i)] =
        &Sprite(b.Node(frame, "Icon", RectSpec::Centered({76.0f, 76.0f})), std::nullopt);
    Label(b.Node(ads, "StepNo" + std::to_string(i),
                 RectSpec::At({0.0f, 0.5f}, {100.0f, 30.0f}, {x, -58.0f})),
          20.0f, kInk)
        .SetText(std::to_string(i + 1));
    if (i + 1 < kAdSteps) {
      engine::SceneObject& arrow =
          b.Node(ads, "AdsArrow" + std::to_string(i),
                 RectSpec::At({0.0f, 0.5f}, {30.0f, 16.0f}, {x + 65.0f, 10.0f}));
      section.AdsArrow[static_cast<std::size_t>(i)] = &Panel(arrow, kHeader);
    }
  }
  engine::SceneObject& available =
      b.Node(ads, "EnableAdRoot", RectSpec::At({1.0f, 0.5f}, {230.0f, 110.0f}, {-130.0f, 0.0f}));
  section.EnableAdFrameImg = &Panel(available, engine::Color{});
  section.EnableAdImg =
      &Panel(b.Node(available, "Inner", RectSpec::Centered({214.0f, 94.0f})), engine::Color{});
  KeyLabel(b.Node(available, "Text", RectSpec::Centered({200.0f, 90.0f})), "str_shop_ad_free_now",
           26.0f, kLight);
  section.EnableAdRoot = available.GetHandle();
  // Takes the same place as EnableAdRoot; UpdateAdStat shows one of the two at a time.
  section.RemainTime = &Label(
      b.Node(ads, "RemainTime", RectSpec::At({1.0f, 0.5f}, {230.0f, 110.0f}, {-130.0f, 0.0f})),
      24.0f, kInk);

  // The offers, two a row; the last is the event's, inside its own group.
  const float top = -kSectionTitleHeight - kAdPanelHeight - 8.0f;
  // Even slots go left and odd ones right, at -168 and 168, which leaves 16 between cards 320
  // wide. Slots 2 and 3 lie 286 below the first pair.
  for (int i = 0; i < kRows; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (kCell.x / 2.0f + 8.0f);
    const float y = top - kCell.y / 2.0f - static_cast<float>(i / 2) * (kCell.y + 16.0f);
    const RectSpec place = RectSpec::At({0.5f, 1.0f}, kCell, {x, y});
    // SetEventStep switches the group and not the card, so the card's own state is untouched. As
    // slots follow the table's order, the event's offer has to be its fourth row.
    if (i == kRows - 1) {
      engine::SceneObject& group = b.Node(node, "eventLayout", place);
      section.eventLayout = group.GetHandle();
      section.items.emplace_back(
          &BuildOffer(b, group, "ItemShopSuitCase" + std::to_string(i), RectSpec::Centered(kCell)));
    } else {
      section.items.emplace_back(
          &BuildOffer(b, node, "ItemShopSuitCase" + std::to_string(i), place));
    }
    // Likewise, the ad offer has to be the table's first row, or this fixed price would stand on
    // another offer's card until UpdatePriceBtn replaced it.
    if (i == 0) {
      // The ad offer's price, which the row never writes: free, with the ad mark for the
      // step that needs one.
      ItemShopSuitCase& ad = *section.items.back();
      ad.PriceText->Owner().AddComponent<LocalizeString>().keyLocalize = "str_free";
      ad.PriceText->SetText(UiTables::Text("str_free"));
      SetImageSprite(ad.PriceIcon.Get(), AnySprite("HUD_Icon_Ad"));
    }
  }
  return section;
}
