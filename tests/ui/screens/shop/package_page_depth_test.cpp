// The package page in front of everything it opens over: the HUD's buttons, the floor's order
// bubbles and the shop page whose carousel opened it. Whatever lies under the page's panel, the
// panel's pixels read the same.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/world.h"
#include "engine/time/date_time.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "playerdata/records/shop_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/shop/package_component.h"
#include "ui/screens/shop/shop_contents_package.h"

namespace {

class PackagePageDepth : public widget_testing::WidgetFloor {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WidgetFloor::SetUp();
    // The day's offer not made yet: the start of play shows it.
    ShopData& shop = GameRoot::Instance()->UserData().ShopData;
    shop.LoginShowPopupTime = engine::DateTime();
    shop.LoginShowPopupLastIdx = -1;
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
  }
  void TearDown() override {
    ui.reset();
    WidgetFloor::TearDown();
  }
  Varnholt::UISystem& Screens() { return GameRoot::Instance()->UISystem(); }
  std::optional<engine::Rect> Drawn(const engine::Graphic& graphic) {
    ui->SetWorldView(engine::World::MainCamera());
    return screentest::ScreenRectOf(*ui, graphic);
  }
  // Where the page's offer view draws its panel.
  std::optional<engine::Rect> Panel(PagePackage& page) {
    PackageComponent* view = page.Package.Get();
    const auto* panel = view != nullptr ? view->Owner().GetComponent<engine::Image>() : nullptr;
    return panel != nullptr ? Drawn(*panel) : std::nullopt;
  }
  // A full page stops the floor's camera; it runs again under the package page once a page
  // shown before it closes (the shop it was bought from), so the floor is drawn here.
  void FloorShown() { Screens().setWorldCameraActive(true); }
  screentest::Picture Shot(const std::string& name) {
    FloorShown();
    return widget_testing::ShootFloor(session->Runtime(), *ui, name);
  }
  // The panel reads the same with and without what `hide` takes away under it.
  void ExpectPanelUnchanged(PagePackage& page, const std::string& name,
                            const std::function<void(bool)>& hide) {
    const std::optional<engine::Rect> panel = Panel(page);
    ASSERT_TRUE(panel.has_value());
    const screentest::Picture busy = Shot(name + "_busy");
    hide(true);
    Frames(1);
    const screentest::Picture bare = Shot(name + "_bare");
    hide(false);
    ASSERT_TRUE(busy.Loaded() && bare.Loaded());
    int differing = 0;
    int pixels = 0;
    const engine::Rect box = screentest::Inset(*panel, 1.0f);
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y) {
      for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x) {
        ++pixels;
        differing += screentest::NearBytes(busy.At(x, y), bare.At(x, y), 6) ? 0 : 1;
      }
    }
    ASSERT_GT(pixels, 10000);
    EXPECT_EQ(differing, 0) << "of " << pixels << " panel pixels, " << differing
                            << " show what lies under the page";
  }

  std::unique_ptr<engine::UiSystem> ui;
};

// The start of play on the stage that opens packages offers the day's package over a floor whose
// guests show their orders and under which the HUD's buttons stand.
TEST_F(PackagePageDepth, TheDaysOfferCoversTheHudButtonsAndTheOrderBubbles) {
  Start(3);
  PagePackage* page = nullptr;
  for (int second = 0; second < 5 && page == nullptr; ++second) {
    Seconds(1.0f);
    page = Screens().GetUI<PagePackage>();
  }
  ASSERT_NE(page, nullptr) << "no package offer at the start of play";
  ASSERT_TRUE(page->IsOpen());
  const std::optional<engine::Rect> panel = Panel(*page);
  ASSERT_TRUE(panel.has_value());

  // Guests come in and order while the page stays up.
  OpenFirstMachine();
  FloorShown();
  bool bubbleUnder = false;
  for (int second = 0; second < 60 && !bubbleUnder; ++second) {
    Seconds(1.0f);
    for (const ICustomer* guest : Restaurant().activecustomer) {
      InGameOrderUI* bubble = Widgets().OrderUIOf(*guest);
      if (bubble == nullptr || !bubble->Owner().ActiveInHierarchy() || bubble->isHide) {
        continue;
      }
      const std::optional<engine::Rect> drawn = Drawn(*bubble->Bg.Get());
      bubbleUnder = bubbleUnder || (drawn && drawn->OverlapsWithEdges(*panel));
    }
  }
  ASSERT_TRUE(bubbleUnder) << "no order bubble came under the panel within a minute";
  ASSERT_TRUE(page->IsOpen());
  HUDTotal* hud = Screens().GetUI<HUDTotal>();
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(hud->Owner().ActiveInHierarchy());

  ExpectPanelUnchanged(*page, "depth_package_over_floor", [hud](bool hidden) {
    GameRoot::Instance()->UISystem().SetFloatingUIActiveAll(!hidden);
    hud->Owner().SetActive(!hidden);
  });
}

// The page made once by the day's offer, then the shop made after it: a package bought from the
// shop's carousel opens its page in front of the shop.
TEST_F(PackagePageDepth, APackageFromTheShopsCarouselOpensInFrontOfTheShop) {
  Start(3);
  Seconds(2.0f);
  PagePackage* offer = Screens().GetUI<PagePackage>();
  ASSERT_NE(offer, nullptr) << "no package offer at the start of play";
  offer->Hide();
  Seconds(1.0f);

  Screens().OpenUI<PageShop>(
      [](PageShop* shop) { shop->FocusContents = PageShop::ShopContentsType::Package; }, {}, true,
      -1);
  Seconds(2.0f);
  PageShop* shop = Screens().GetUI<PageShop>();
  ASSERT_NE(shop, nullptr);
  auto* carousel = dynamic_cast<ShopContentsPackage*>(
      shop->contents[static_cast<std::size_t>(PageShop::ShopContentsType::Package)].Get());
  ASSERT_NE(carousel, nullptr);
  ASSERT_FALSE(carousel->packageList.empty());
  PackageComponent* first = carousel->packageList.front().second.Get();
  ASSERT_NE(first, nullptr);
  first->OnClickBuy();
  Seconds(1.0f);
  PagePackage* page = Screens().GetUI<PagePackage>();
  ASSERT_EQ(page, offer) << "the page made by the offer is the one shown again";
  ASSERT_TRUE(page->IsOpen());
  ASSERT_TRUE(shop->IsOpen());

  ExpectPanelUnchanged(*page, "depth_package_over_shop",
                       [shop](bool hidden) { shop->Owner().SetActive(!hidden); });
}

}  // namespace
