// What stands in front of what over the floor: the HUD in front of the floor's own widgets (a
// bubble, a label or a bar that comes under a HUD panel is hidden by it, never drawn over it),
// and a guest's bubble clear of the cat that serves the guest.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/scene/world.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/view/visuals/floor_actor_models.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/progress/tooltip_upgrade.h"
#include "ui/screens/stage/item_upgrades.h"

namespace {

engine::Vec3 Vec3Of(engine::Vec2 p) {
  return {p.x, p.y, 0.0f};
}

class FloorDepth : public widget_testing::WidgetFloor {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WidgetFloor::SetUp();
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
  }
  void TearDown() override {
    ui.reset();
    WidgetFloor::TearDown();
  }
  // A guest's order bubble on show.
  InGameOrderUI* ShownBubble() {
    for (const ICustomer* guest : Restaurant().activecustomer) {
      InGameOrderUI* bubble = Widgets().OrderUIOf(*guest);
      if (bubble != nullptr && bubble->Owner().ActiveInHierarchy() && !bubble->isHide) {
        return bubble;
      }
    }
    return nullptr;
  }
  std::optional<engine::Rect> Drawn(const engine::Graphic& graphic) {
    ui->SetWorldView(engine::World::MainCamera());
    return screentest::ScreenRectOf(*ui, graphic);
  }

  std::unique_ptr<engine::UiSystem> ui;
};

// A busy floor's order bubble brought right under the stage-upgrade tooltip's price: the price
// reads the same, pixel for pixel, as with every floor widget hidden.
TEST_F(FloorDepth, ATooltipOverABusyFloorKeepsItsPricePixels) {
  Start(2);
  OpenFirstMachine();
  InGameOrderUI* bubble = nullptr;
  for (int second = 0; second < 60 && bubble == nullptr; ++second) {
    Seconds(1.0f);
    bubble = ShownBubble();
  }
  ASSERT_NE(bubble, nullptr) << "no guest showed its order within a minute";
  HUDTotal* hud = GameRoot::Instance()->UISystem().GetUI<HUDTotal>();
  ASSERT_NE(hud, nullptr);
  TooltipUpgrade& tip = *hud->UpgradeTooltip.Get();
  SetMoney(tip.Price);
  Frames(2);
  ASSERT_TRUE(tip.Owner().ActiveInHierarchy()) << "the tooltip offers its upgrade";
  const std::optional<engine::Rect> price = Drawn(*tip.UpgradeItem->UpgradePrice.Get());
  ASSERT_TRUE(price.has_value());

  // The bubble moved (its widget, in the world) until its drawing covers the price.
  const engine::CameraComponent* camera = engine::World::MainCamera();
  for (int pass = 0; pass < 2; ++pass) {
    const std::optional<engine::Rect> drawn = Drawn(*bubble->Bg.Get());
    ASSERT_TRUE(drawn.has_value());
    const engine::Vec2 by = price->Center() - drawn->Center();
    const engine::Vec3 from =
        camera->ScreenToWorld({drawn->Center().x, 1280.0f - drawn->Center().y});
    const engine::Vec3 to =
        camera->ScreenToWorld({drawn->Center().x + by.x, 1280.0f - (drawn->Center().y + by.y)});
    bubble->Owner().SetPosition(bubble->Owner().Position() + (to - from));
  }
  const std::optional<engine::Rect> over = Drawn(*bubble->Bg.Get());
  ASSERT_TRUE(over.has_value());
  ASSERT_TRUE(over->OverlapsWithEdges(*price)) << "the bubble lies under the price";

  const screentest::Picture busy =
      widget_testing::ShootFloor(session->Runtime(), *ui, "depth_tooltip_over_bubble");
  GameRoot::Instance()->UISystem().SetFloatingUIActiveAll(false);
  const screentest::Picture bare =
      widget_testing::ShootFloor(session->Runtime(), *ui, "depth_tooltip_bare");
  GameRoot::Instance()->UISystem().SetFloatingUIActiveAll(true);
  ASSERT_TRUE(busy.Loaded() && bare.Loaded());
  int differing = 0;
  int pixels = 0;
  const engine::Rect box = screentest::Inset(*price, 1.0f);
  for (int y = static_cast<int>(box.y); y < static_cast<int>(box.YMax()); ++y) {
    for (int x = static_cast<int>(box.x); x < static_cast<int>(box.XMax()); ++x) {
      ++pixels;
      differing += screentest::NearBytes(busy.At(x, y), bare.At(x, y), 6) ? 0 : 1;
    }
  }
  ASSERT_GT(pixels, 100);
  EXPECT_EQ(differing, 0) << "of " << pixels << " price pixels, " << differing
                          << " show the bubble";
}

// On the first stage the cashier takes an order and brings the food standing at the spot over its
// guest's head: the guest's bubble stands beside the guest, so the cat is seen, not hidden under
// the bubble.
TEST_F(FloorDepth, ACatAtTheOrderSpotIsNotHiddenByItsGuestsBubble) {
  Start(1);
  OpenFirstMachine();
  const auto& models = *Floor().Owner().GetComponentsInChildren<FloorActorModels>(true).front();
  int seen = 0;
  for (int frame = 0; frame < 90 * HeadlessFloor::kFramesPerSecond && seen < 3; ++frame) {
    Frames(1);
    for (const ICustomer* guest : Restaurant().activecustomer) {
      const auto* walkIn = dynamic_cast<const Customer*>(guest);
      InGameOrderUI* bubble = Widgets().OrderUIOf(*guest);
      const InGameRestaurantDesk* desk = walkIn == nullptr ? nullptr : walkIn->CurDesk();
      if (desk == nullptr || bubble == nullptr || !bubble->Owner().ActiveInHierarchy() ||
          bubble->isHide || walkIn->DeskSeatNum < 0) {
        continue;
      }
      const engine::Vec3 spot = desk->DeskTrans[static_cast<std::size_t>(walkIn->DeskSeatNum)];
      for (const IStaff* cat : Restaurant().activeWaiter) {
        const FloorActorModels::Model* model = models.ModelOf(*cat);
        if (model == nullptr || engine::Vec3::Distance(cat->position, spot) > 0.05f) {
          continue;
        }
        const auto body = model->root->GetComponent<engine::SpriteRenderer>()->WorldBounds();
        const std::optional<engine::Rect> drawn = Drawn(*bubble->Bg.Get());
        ASSERT_TRUE(body.has_value() && drawn.has_value());
        const engine::CameraComponent* camera = engine::World::MainCamera();
        const engine::Vec2 low = camera->WorldToScreen(Vec3Of(body->Min()));
        const engine::Vec2 high = camera->WorldToScreen(Vec3Of(body->Max()));
        const engine::Rect catBox{low.x, 1280.0f - high.y, high.x - low.x, high.y - low.y};
        const engine::Rect covered = engine::Rect::Intersect(catBox, *drawn);
        const float share = covered.IsEmpty()
                                ? 0.0f
                                : covered.width * covered.height / (catBox.width * catBox.height);
        EXPECT_LT(share, 0.15f) << "the bubble covers " << share << " of the cat";
        ++seen;
      }
    }
  }
  EXPECT_GT(seen, 0) << "no cat stood at a waiting guest's spot within 90 seconds";
}

}  // namespace
