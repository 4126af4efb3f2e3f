// The layout of the stage-upgrades popup on the 720 x 1280 reference canvas: a header with the
// title and the close button, the piggy-bank panel under it, and the recycling list of upgrade
// rows filling the rest of the panel.

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/stage/item_upgrades.h"
#include "ui/screens/stage/piggy_view.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace {

using engine::SceneObject;
using Varnholt::RectSpec;
using namespace popup_parts;

constexpr engine::Color kHeader{0.93f, 0.62f, 0.35f, 1.0f};
constexpr engine::Color kPiggyPanel{0.99f, 0.86f, 0.88f, 1.0f};
constexpr engine::Color kListBack{0.93f, 0.86f, 0.74f, 1.0f};
constexpr engine::Color kRow{1.0f, 0.98f, 0.93f, 1.0f};
constexpr engine::Color kEarnInk{0.13f, 0.54f, 0.71f, 1.0f};

// ListRect takes 20 off each side of this width, which leaves a list 620 wide. Rows of 600 with a
// start space of 10 then sit centred in it, so these sizes have to change together.
constexpr engine::Vec2 kPanelSize{660.0f, 1080.0f};
constexpr float kHeaderHeight = 100.0f;
constexpr float kPiggyHeight = 190.0f;
constexpr engine::Vec2 kRowSize{600.0f, 150.0f};
constexpr int kRowGap = 12;

// One upgrade row: icon (with the machine's dish over its corner), title and buy button on the
// first line, what it does on the second.
SceneObject& BuildRow(SceneObject& parent) {
  Varnholt::ScreenBuilder b(parent);
  SceneObject& row =
      b.Node(parent, "ItemUpgrades", RectSpec::At({0.0f, 1.0f}, kRowSize, {}, {0.0f, 0.5f}));
  // Built inactive: the row's component wires its button when it first comes alive, which
  // must wait until the button exists. The list shows the row when it fills it.
  row.SetActive(false);
  Picture(row, nullptr, kRow);
  auto& item = row.AddComponent<ItemUpgrades>();
  // The icon covers x = 14 to 118 of the row, and both text lines start at 134, clear of it.
  SceneObject& icon =
      b.Node(row, "UpgradeIcon", RectSpec::At({0.0f, 0.5f}, {104.0f, 104.0f}, {66.0f, 0.0f}));
  item.UpgradeIcon = &Picture(icon, nullptr, engine::Color::White());
  SceneObject& back =
      b.Node(icon, "BackUpgradeIcon", RectSpec::At({1.0f, 0.0f}, {46.0f, 46.0f}, {-16.0f, 14.0f}));
  item.BackUpgradeIcon = &Picture(back, nullptr, engine::Color::White());
  back.SetActive(false);
  // The title runs from x = 134 to 404, and the buy button's left edge is at 412. A wider title
  // would slide under the button.
  item.UpgradeTitle =
      &LeftLabel(b, row, "UpgradeTitle",
                 RectSpec::At({0.0f, 1.0f}, {270.0f, 44.0f}, {134.0f, -42.0f}, {0.0f, 0.5f}),
                 ItemUpgrades::kTitleSize, kInk);
  // On the lower line there is no button to avoid, so this label may run on to x = 586 of the
  // row's 600.
  item.UpgradeDesc =
      &LeftLabel(b, row, "UpgradeDesc",
                 RectSpec::At({0.0f, 0.0f}, {452.0f, 40.0f}, {134.0f, 34.0f}, {0.0f, 0.5f}),
                 ItemUpgrades::kDescSize, kInk);
  SceneObject& buy =
      b.Node(row, "UpgradeBtn", RectSpec::At({1.0f, 1.0f}, {176.0f, 72.0f}, {-100.0f, -46.0f}));
  engine::Image& face = buy.AddComponent<engine::Image>();
  face.SetSprite(kAtlas, "Common_Btn_Green");
  item.UpgradeBtn = &buy.AddComponent<engine::Button>();
  SceneObject& coin =
      b.Node(buy, "Coin", RectSpec::At({0.0f, 0.5f}, {38.0f, 38.0f}, {28.0f, 2.0f}));
  Picture(coin, nullptr, engine::Color::White()).SetSprite("Dynamic", "Currency_Money");
  RectSpec priceRect = RectSpec::Stretch();
  // Room for the coin: the price is 124 wide in a button of 176, and its centre is shifted right
  // by 22, so it spans x = 48 to 172. The coin ends at 47.
  priceRect.sizeDelta = {-52.0f, 0.0f};
  priceRect.anchoredPosition = {22.0f, 2.0f};
  item.UpgradePrice = &Label(b.Node(buy, "UpgradePrice", priceRect), 28.0f, engine::Color::White());
  return row;
}

void BuildPiggyPanel(Varnholt::ScreenBuilder& b, PopupUpgrades& popup, SceneObject& panel) {
  // The centre lies 205 below the panel's top, so the bank fills the band from 110 to 300, and the
  // list beside it starts at 310.
  SceneObject& piggy = b.Node(panel, "PiggyBtn",
                              RectSpec::At({0.5f, 1.0f}, {kPanelSize.x - 40.0f, kPiggyHeight},
                                           {0.0f, -kHeaderHeight - 10.0f - kPiggyHeight / 2.0f}));
  Picture(piggy, nullptr, kPiggyPanel, true);
  popup.PiggyBtn = &piggy.AddComponent<engine::Button>();

  SceneObject& pig =
      b.Node(piggy, "Piggy", RectSpec::At({0.0f, 1.0f}, {140.0f, 112.0f}, {90.0f, -72.0f}));
  Picture(pig, "Common_Icon_Piggy", engine::Color::White());
  // The skeleton is read under the asset root while the screen is being built, so starting an
  // animation later needs no file access.
  const std::string content = b.Root().GetRuntime().GetAssets().AssetRoot().string();
  popup.Piggy = &pig.AddComponent<PiggyView>(PiggyView::LoadSkeleton(content));

  // OnCreate takes this position as originPos. A drop lifts the label by 100, from y = -20 to 80,
  // which carries it past the bank's upper edge.
  SceneObject& earn =
      b.Node(piggy, "PiggyEarn", RectSpec::At({0.0f, 1.0f}, {120.0f, 40.0f}, {90.0f, -20.0f}));
  popup.PiggyEarnObj = earn.GetHandle();
  // Placed on the label's parent object, so UpdatePiggyCash can fade whatever the label holds
  // through one alpha.
  popup.PiggyEarnAlpha = &earn.AddComponent<engine::CanvasGroup>();
  popup.PiggyEarnText = &Label(b.Node(earn, "Text"), 32.0f, kEarnInk);
  earn.SetActive(false);

  SceneObject& gem =
      b.Node(piggy, "GemIcon", RectSpec::At({0.0f, 1.0f}, {44.0f, 44.0f}, {206.0f, -40.0f}));
  Picture(gem, "Common_Icon_Gem", engine::Color::White());
  popup.PiggyCashText = &LeftLabel(
      b, piggy, "PiggyCashText",
      RectSpec::At({0.0f, 1.0f}, {150.0f, 44.0f}, {236.0f, -40.0f}, {0.0f, 0.5f}), 34.0f, kInk);
  // What the bank is for, along the panel's foot where the longest language has room.
  popup.PiggyDesc =
      &Label(b.Node(piggy, "PiggyDesc", RectSpec::At({0.5f, 0.0f}, {580.0f, 34.0f}, {0.0f, 26.0f})),
             PopupUpgrades::kPiggyDescSize, kInk);

  // The gauge to the bank's capacity, with the mark where the bank can first be broken.
  SceneObject& gauge =
      b.Node(piggy, "PiggyProgress",
             RectSpec::At({0.0f, 1.0f}, {350.0f, 30.0f}, {200.0f, -100.0f}, {0.0f, 0.5f}));
  Picture(gauge, "HUD_Gauge_Bg", engine::Color::White());
  SceneObject& fillArea = b.Node(gauge, "FillArea");
  RectSpec fillRect = RectSpec::Stretch();
  // Both x anchors start at 0, which gives the fill no width; the slider is handed this rectangle
  // and stretches it as the value grows.
  fillRect.anchorMax = {0.0f, 1.0f};
  // Leaves 4 units of the fill area free above and below the bar.
  fillRect.sizeDelta = {0.0f, -8.0f};
  SceneObject& fill = b.Node(fillArea, "Fill", fillRect);
  popup.PiggyProgressFill = &Picture(fill, "Common_Progress_Gauge", engine::Color::White());
  auto& slider = gauge.AddComponent<engine::Slider>();
  slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
  // The gauge only displays, so the player cannot drag its value.
  slider.SetInteractable(false);
  popup.PiggyProgress = &slider;
  // Built at the gauge's left end and moved by OnCreate. It has to be a direct child of the gauge,
  // because OnCreate measures the marker's parent to place it.
  SceneObject& mark =
      b.Node(gauge, "EnablePurchaseMark", RectSpec::At({0.0f, 0.5f}, {6.0f, 40.0f}, {0.0f, 0.0f}));
  Picture(mark, nullptr, kInk);
  popup.PiggyProgressEnablePurchaseObj = mark.GetHandle();

  // Shown once the bank can be broken, and once it is full.
  SceneObject& ready =
      b.Node(piggy, "EnablePurchase", RectSpec::At({1.0f, 1.0f}, {40.0f, 40.0f}, {-24.0f, -24.0f}));
  Picture(ready, "HUD_Reddot", engine::Color::White());
  popup.EnablePurchaseObjs.push_back(ready.GetHandle());
  SceneObject& fullMark =
      b.Node(piggy, "FullMark", RectSpec::At({1.0f, 1.0f}, {48.0f, 48.0f}, {-40.0f, -100.0f}));
  Picture(fullMark, "Common_Icon_Star_Max", engine::Color::White());
  popup.FullObjs.push_back(fullMark.GetHandle());
  // Same place and size as the full mark. UpdatePiggyCash turns on one list and turns off the
  // other from the same test, so the two stars do not overlap.
  SceneObject& notFull =
      b.Node(piggy, "NotFullMark", RectSpec::At({1.0f, 1.0f}, {48.0f, 48.0f}, {-40.0f, -100.0f}));
  Picture(notFull, "Common_Icon_Star_Disable", engine::Color::White());
  popup.NotFullObjs.push_back(notFull.GetHandle());

  // Shares its centre with the earned-gems label; a landed drop brings up either one or the other.
  SceneObject& notice =
      b.Node(piggy, "FullNoti", RectSpec::At({0.0f, 1.0f}, {130.0f, 40.0f}, {90.0f, -20.0f}));
  Picture(notice, nullptr, kHeader);
  LocalizedLabel(b.Node(notice, "Text"), "str_max", 28.0f, engine::Color::White());
  popup.FullNoti = &notice.AddComponent<engine::AnimatorComponent>(
      Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
  // Hidden until a drop lands with the bank full.
  notice.SetActive(false);
  SceneObject& arrow =
      b.Node(piggy, "ArrowObj", RectSpec::At({0.0f, 1.0f}, {40.0f, 40.0f}, {176.0f, -72.0f}));
  Picture(arrow, "HUD_Navi_Arrow", engine::Color::White());
  popup.ArrowObj = arrow.GetHandle();
  arrow.SetActive(false);
}

void BuildList(Varnholt::ScreenBuilder& b, PopupUpgrades& popup, SceneObject& panel) {
  // Under the piggy bank, or right under the header while the bank is closed.
  popup.ListTopBesidePiggy = kHeaderHeight + 20.0f + kPiggyHeight;
  // ListRect turns either top into a rectangle that ends 20 above the panel's foot. In a panel
  // 1080 high, the top of 310 gives a list 750 high, and this top of 110 gives one 950 high.
  popup.ListTopAlone = kHeaderHeight + 10.0f;
  const RectSpec viewRect = PopupUpgrades::ListRect(popup.ListTopBesidePiggy);
  SceneObject& view = b.Node(panel, "Scroll", viewRect);
  Picture(view, nullptr, kListBack, true);
  // Clips rows that scroll beyond the list's rectangle.
  view.AddComponent<engine::RectMask>();
  auto& list = view.AddComponent<RecycleScrollRect>();
  list.SetHorizontal(false);
  // Together with the row height this sets the step between rows: 150 + 12 = 162.
  list.heightSpace = kRowGap;
  list.startHeightSpace = kRowGap;
  list.startWidthSpace = 10;
  SceneObject& content = b.Node(view, "Content");
  auto* contentRect = content.GetComponent<engine::RectTransform>();
  // Anchors and pivot all sit in the top left corner, so an anchored y of 0 means scrolled to the
  // top. UpdateList relies on that when the popup opens.
  contentRect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  contentRect->SetPivot({0.0f, 1.0f});
  contentRect->SetSizeDelta({0.0f, 0.0f});
  list.SetContent(contentRect);
  // Scrolling stops at the ends of the content instead of running past them.
  list.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  popup.Scroll = &list;
  // A recipe rather than a row: the list calls it for each slot it needs, and BindSlot fills the
  // slot afterwards.
  popup.ItemObject = [](SceneObject& parent) -> SceneObject& { return BuildRow(parent); };

  // Everything of the stage bought: a word in place of the list.
  SceneObject& empty = b.Node(panel, "EmptyObj", viewRect);
  LocalizedLabel(empty, "str_upgrade_allclear", 34.0f, kInk);
  popup.EmptyObj = empty.GetHandle();
  // UpdateList shows it when no unbought upgrade is left.
  empty.SetActive(false);
}

// Besides drawing the layout, this fills the handles the popup works through. OnCreate passes over
// those that are null, so a widget built but not assigned stays unwired without an error.
void Build(Varnholt::ScreenBuilder& b, PopupUpgrades& popup) {
  const titled_popup::Frame frame = titled_popup::BuildFrame(b, popup,
                                                             {.panelSize = kPanelSize,
                                                              .titleKey = "str_popup_upgrade_title",
                                                              .header = kHeader,
                                                              .headerHeight = kHeaderHeight,
                                                              .titleWidth = 0.0f,
                                                              .closeInset = 50.0f});
  SceneObject& panel = frame.panel;
  // Lets the tutorial refer to the close button by its identifier.
  frame.close.Owner().AddComponent<TutorialRegister>().index = TutorialIdent::PopupUpgrade_CloseBtn;

  BuildPiggyPanel(b, popup, panel);
  BuildList(b, popup, panel);
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

// Only registers Build for the popup's path; no widget is created here.
void PopupUpgrades::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupUpgrades>(assets, Varnholt::UIBaseType::Popup, &Build);
}
