/*
 * Shows the gems held in the piggy bank with a gauge and a buy button, handles the purchase, and
 * builds the view. Build creates the nodes and fills the handles, OnCreate reads the two
 * thresholds and places the minimum's mark, and Init repaints the view from the current content.
 * Init has to come after OnCreate, because it compares against those thresholds. A purchase goes
 * through the shop system, whose callback plays the gem effect, empties the bank and calls Init
 * again. ShopContentsPiggybank wraps the same view as a section of the shop.
 */
#include "ui/screens/shop/piggy_bank_component.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/shop_tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/shop/shop_look.h"
#include "ui/screens/shop/shop_section_frame.h"
#include "ui/screens/shop/store_price.h"
#include "ui/screens/stage/piggy_view.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

constexpr int kCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kGems = static_cast<int>(Config::CurrencyID::Cash);
constexpr engine::Color kPiggyCard{0.99f, 0.86f, 0.88f, 1.0f};
constexpr engine::Color kTrack{0.80f, 0.70f, 0.56f, 1.0f};
constexpr float kGaugeWidth = 360.0f;

// Read anew at each call, so the repaint and the purchase check both see the current content.
// Without a game root it counts as empty.
int PiggyCash() {
  const GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().PiggyCash : 0;
}

// The product id comes from the shop table; a missing table or row gives an empty id.
std::string PiggyProduct() {
  const auto* table = UiTables::Table<Varnholt::ShopEtc>();
  const auto* row = table != nullptr ? table->GetData(ShopSystem::PiggyBank) : nullptr;
  return row != nullptr ? row->product_id() : std::string();
}

// A mark's text sits inside a holder node, and it is the holder that carries the position along
// the gauge. Null when the text or its parent is missing.
engine::RectTransform* ParentRect(const engine::Text* text) {
  const engine::SceneObject* parent = text != nullptr ? text->Owner().Parent() : nullptr;
  return parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// A capacity of zero or less counts as full, which also avoids the division. With a capacity of
// 120, a content of 30 gives 0.25 and a content of 150 is held at 1.
float PiggyBankComponent::FillShare(int content, int capacity) {
  if (capacity <= 0) {
    return 1.0f;
  }
  return std::clamp(static_cast<float>(content) / static_cast<float>(capacity), 0.0f, 1.0f);
}

void PiggyBankComponent::OnCreate() {
  // A threshold missing from the defines reads as 0, and a content of 0 already meets it.
  piggybank_purchase_min_count = Varnholt::DefineValue("piggybank_purchase_min_count").value_or(0);
  piggybank_full_count = Varnholt::DefineValue("piggybank_full_count").value_or(0);
  SetText(EnablePurchaseText.Get(), std::to_string(piggybank_purchase_min_count));
  SetText(MaxText.Get(), std::to_string(piggybank_full_count));
  engine::RectTransform* minimum = ParentRect(EnablePurchaseText.Get());
  const engine::RectTransform* maximum = ParentRect(MaxText.Get());
  if (minimum != nullptr && maximum != nullptr) {
    // The minimum's mark stands at its share of the way to the capacity's mark.
    const float x = maximum->AnchoredPosition().x *
                    FillShare(piggybank_purchase_min_count, piggybank_full_count);
    // Only x changes. With a minimum of 40, a capacity of 100 and the capacity's mark at 360, the
    // minimum's mark moves to 360 * 0.4 = 144. The two positions can be compared because Build
    // anchors both holders to the same corner of the gauge.
    minimum->SetAnchoredPosition({x, minimum->AnchoredPosition().y});
  }
  if (engine::Button* buy = PurchaseBtn.Get()) {
    buy->OnClick().AddListener([self = engine::Handle<PiggyBankComponent>(this)] {
      if (PiggyBankComponent* view = self.Get()) {
        view->OnClickBuyPiggyBank();
      }
    });
  }
}

void PiggyBankComponent::Init(bool isShop) {
  // Kept for the purchase, which reports the place it was made from and repaints with the same
  // value.
  bShop = isShop;
  const int piggy = PiggyCash();
  // Both tests are inclusive. With a minimum of 40 and a capacity of 100, a content of 39 is
  // neither, 40 can be bought, and 100 is full and can be bought too.
  const bool full = piggy >= piggybank_full_count;
  const bool enough = piggy >= piggybank_purchase_min_count;
  if (engine::Slider* gauge = Progress.Get()) {
    gauge->SetValueWithoutNotify(FillShare(piggy, piggybank_full_count));
  }
  if (Config* config = Config::Instance()) {
    SetImageSprite(ProgressFill.Get(), config->GetCommonImg(full ? "Common_Progress_Gauge_Max"
                                                                 : "Common_Progress_Gauge"));
  }
  SetText(CashText.Get(), std::to_string(piggy));
  if (PurchaseBtn) {
    Varnholt::Utility::SetActiveCheck(PurchaseBtn->Owner().GetHandle(), enough);
  }
  // The price is the button's sibling and not its child, so hiding the button would leave it on
  // screen; it is switched separately.
  if (PriceText) {
    Varnholt::Utility::SetActiveCheck(PriceText->Owner().GetHandle(), enough);
  }
  Varnholt::Utility::SetActiveCheck(NotEnoughObj, !enough);
  SetText(Desc.Get(), UiTables::Text(full ? "str_piggybank_desc2" : "str_piggybank_desc1"));
  for (const auto& object : FullObjs) {
    Varnholt::Utility::SetActiveCheck(object, full);
  }
  for (const auto& object : NotFullObjs) {
    Varnholt::Utility::SetActiveCheck(object, !full);
  }
  if (PiggyView* pig = Piggy.Get()) {
    // Full is tested first, because a full bank normally meets the minimum as well and would
    // otherwise show the middle state.
    pig->SetAnimation(full ? "Full" : (enough ? "Idle2" : "Idle"), true);
  }
  SetText(PriceText.Get(), StorePriceText(PiggyProduct()));
}

void PiggyBankComponent::OnClickBuyPiggyBank() {
  GameRoot* root = GameRoot::Existing();
  // The minimum is checked again although Init hides the button below it: the content may have
  // changed since the last repaint.
  if (root == nullptr || PiggyCash() < piggybank_purchase_min_count) {
    return;
  }
  engine::Handle<PiggyBankComponent> self(this);
  // Copied out of the view, which may be gone when the purchase completes, while the analytics
  // entry still needs the place.
  const bool shop = bShop;
  root->ShopSystem().InappPurchase(
      PiggyProduct(), ShopSystem::PiggyBank, ShopSystem::InAppPurchaseLocation::shop, [self, shop] {
        GameRoot* live = GameRoot::Existing();
        if (live == nullptr) {
          return;
        }
        UserDataSystem& user = live->UserData();
        // Taken once, before the content is reset, so the effect and the analytics entry use the
        // same number.
        const int gems = user.PiggyCash;
        ProjectUtility::PlayGoodsEffect({}, kCurrency, kGems, engine::BigInteger(gems), true, {},
                                        0.0f, "", false, true);
        if (VhAnalyticsProp* analytics = live->PluginSystem().AnalyticsProp.get()) {
          IUserDataMode* mode = user.CurMode;
          const int stage = mode != nullptr ? mode->GetStageData().StageIdx : 0;
          // The mission order is read only in the event game; elsewhere -1 is reported.
          const int mission = live->CurGameType == GameType::Event
                                  ? user.userEventData.MissionOrderProperty.Value()
                                  : -1;
          analytics->AllEvent(IngameEventType::None, "m_piggy_bank",
                              VhParameterList{{"stage", stage},
                                              {"place", shop ? "shop" : "upgrade"},
                                              {"gem_value", gems},
                                              {"mission", mission}});
        }
        // The bank is emptied and saved whether or not the view still exists; only the repaint
        // below needs the view. The reset has to come before that repaint, or Init would show the
        // old content again.
        user.PiggyCash = 0;
        user.Save(false);
        if (PiggyBankComponent* view = self.Get()) {
          view->Init(view->bShop);
        }
      });
}

PiggyBankComponent& PiggyBankComponent::Build(Varnholt::ScreenBuilder& b,
                                              engine::SceneObject& parent) {
  engine::SceneObject& node = b.Node(parent, "PiggyBankComponent");
  Panel(node, kPiggyCard);
  auto& view = node.AddComponent<PiggyBankComponent>();

  engine::SceneObject& pig =
      b.Node(node, "Piggy", RectSpec::At({0.0f, 0.5f}, {170.0f, 140.0f}, {110.0f, 10.0f}));
  Sprite(pig, AnySprite("Common_Icon_Piggy"));
  const std::string content = b.Root().GetRuntime().GetAssets().AssetRoot().string();
  view.Piggy = &pig.AddComponent<PiggyView>(PiggyView::LoadSkeleton(content));
  engine::SceneObject& held =
      b.Node(node, "Held", RectSpec::At({0.0f, 0.5f}, {150.0f, 44.0f}, {110.0f, -84.0f}));
  Panel(held, kHeader);
  Sprite(b.Node(held, "Gem", RectSpec::At({0.0f, 0.5f}, {36.0f, 36.0f}, {24.0f, 0.0f})),
         AnySprite("Common_Icon_Gem"));
  view.CashText =
      &Label(b.Node(held, "CashText", RectSpec::At({0.0f, 0.5f}, {100.0f, 40.0f}, {90.0f, 0.0f})),
             28.0f, kLight);

  view.Desc =
      &Label(b.Node(node, "Desc", RectSpec::At({0.0f, 1.0f}, {440.0f, 70.0f}, {440.0f, -50.0f})),
             22.0f, kInk);

  // The gauge with the two thresholds' marks, both measured from its start.
  engine::SceneObject& gauge =
      b.Node(node, "Progress",
             RectSpec::At({0.0f, 0.5f}, {kGaugeWidth, 30.0f}, {220.0f + kGaugeWidth / 2.0f, 0.0f}));
  Panel(gauge, kTrack);
  engine::SceneObject& fillArea = b.Node(gauge, "FillArea");
  RectSpec fillRect = RectSpec::Stretch();
  // Pulls the right anchor back to the left edge, so the fill starts without width at full height.
  // The slider is given this rect below and drives it from there.
  fillRect.anchorMax = {0.0f, 1.0f};
  engine::SceneObject& fill = b.Node(fillArea, "Fill", fillRect);
  view.ProgressFill = &Sprite(fill, AnySprite("Common_Progress_Gauge"));
  auto& slider = gauge.AddComponent<engine::Slider>();
  slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
  // The gauge is for display only: its value comes from Init, not from the player.
  slider.SetInteractable(false);
  view.Progress = &slider;
  // Places a mark x units from the gauge's left end. The extra holder around the text is the node
  // that ParentRect finds and OnCreate moves.
  const auto mark = [&](const char* name, float x) -> engine::Text& {
    engine::SceneObject& holder =
        b.Node(gauge, name, RectSpec::At({0.0f, 0.0f}, {80.0f, 30.0f}, {x, -20.0f}));
    return Label(b.Node(holder, "Text"), 20.0f, kInk);
  };
  // The capacity's mark stands at the gauge's full width of 360. The minimum's mark starts at 0
  // and gets its place in OnCreate, once the thresholds are known.
  view.MaxText = &mark("MaxMark", kGaugeWidth);
  view.EnablePurchaseText = &mark("MinMark", 0.0f);

  engine::SceneObject& buy =
      b.Node(node, "PurchaseBtn", RectSpec::At({0.0f, 0.0f}, {220.0f, 70.0f}, {400.0f, 56.0f}));
  Panel(buy, kBuy, true);
  view.PurchaseBtn = &buy.AddComponent<engine::Button>();
  // Has the button's anchor, size and offset, so the price lies exactly over the button without
  // being its child. Moving one means moving the other.
  view.PriceText = &Label(
      b.Node(node, "PriceText", RectSpec::At({0.0f, 0.0f}, {220.0f, 70.0f}, {400.0f, 56.0f})),
      28.0f, kLight);
  // Stands at the button's place, since Init shows either this text or the button with its price,
  // not both.
  engine::SceneObject& notEnough =
      b.Node(node, "NotEnoughObj", RectSpec::At({0.0f, 0.0f}, {320.0f, 60.0f}, {400.0f, 56.0f}));
  KeyLabel(notEnough, "str_piggybank_not_enough", 22.0f, kInk);
  view.NotEnoughObj = notEnough.GetHandle();
  engine::SceneObject& fullMark =
      b.Node(node, "FullMark", RectSpec::At({0.0f, 1.0f}, {90.0f, 36.0f}, {70.0f, -26.0f}));
  Panel(fullMark, kSale);
  KeyLabel(b.Node(fullMark, "Text"), "str_max", 22.0f, kLight);
  // Objects in this list are switched on by Init only while the bank is full.
  view.FullObjs.push_back(fullMark.GetHandle());
  return view;
}

void ShopContentsPiggybank::Init() {
  if (PiggyBankComponent* piggy = PiggyComponent.Get()) {
    // Marks the view as the shop's, so a purchase made here is reported with the place "shop" and
    // not "upgrade".
    piggy->Init(true);
  }
}

ShopContentsPiggybank& ShopContentsPiggybank::Build(Varnholt::ScreenBuilder& b,
                                                    engine::SceneObject& parent) {
  engine::SceneObject& node =
      SectionFrame(b, parent, "ShopContentsPiggybank", "str_shop_section_piggybank",
                   kSectionTitleHeight + 260.0f);
  auto& section = node.AddComponent<ShopContentsPiggybank>();
  // The section leaves 260 below its title, and a body of 250 centred at 130 keeps 5 free above
  // and below.
  engine::SceneObject& body =
      b.Node(node, "Body", RectSpec::At({0.5f, 0.0f}, {660.0f, 250.0f}, {0.0f, 130.0f}));
  section.PiggyComponent = &PiggyBankComponent::Build(b, body);
  return section;
}
