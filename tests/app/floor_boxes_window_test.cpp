// What a player buys from the HUD's upgrade tooltip arrives boxed on the floor: a cashier, a
// chef, an extra desk, and on a later stage a group table. One tap on each box opens it in the
// window, and the cat goes to work and the desk fills, without leaving the stage. Every step is
// a click through the window's input wiring.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/window_input.h"
#include "core/root/game_root.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/view/boxes/floor_boxes.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/palette_colour.h"
#include "support/screen_picture.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/progress/tooltip_upgrade.h"
#include "ui/screens/stage/item_upgrades.h"

namespace app {
namespace {

// The clip the shipped sound list gives "effect_boxopen".
constexpr std::string_view kBoxOpenClip = "fx_box_open";

// Silent, but counts the positional one-shots by clip.
class HeardBoxes : public engine::SilentAudio {
 public:
  bool PlayOneShotAt(std::string_view clip, engine::Vec2, float) override {
    opened += clip == kBoxOpenClip ? 1 : 0;
    return true;
  }
  int opened = 0;
};

constexpr int kCashierUpgrade = 401;
constexpr int kChefUpgrade = 402;
constexpr int kDeskUpgrade = 302;
constexpr int kGroupUpgrade = 304;

class FloorBoxesInTheWindow : public widget_testing::WidgetFloor,
                              public window_testing::WindowInput {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::SetAudioBackend(&audio);
    WidgetFloor::SetUp();
    // A player who has seen the tutorials these stages bring: their dim would take these taps.
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
      User().Tutorial.push_back(key);
    }
    AttachInput(*session);
  }
  void TearDown() override {
    DetachInput();
    WidgetFloor::TearDown();
    engine::SetAudioBackend(nullptr);
  }
  FloorBoxes& Boxes() { return *Floor().Owner().GetComponent<FloorBoxes>(); }
  TooltipUpgrade& Tooltip() {
    HUDTotal* hud = GameRoot::Instance()->UISystem().GetUI<HUDTotal>();
    EXPECT_NE(hud, nullptr);
    return *hud->UpgradeTooltip.Get();
  }
  int TooltipUpgradeType() {
    const auto* row = Tables().GetTable<Varnholt::StageUpgrade>()->GetData(Floor().StageIdx,
                                                                           Tooltip().targetOrder);
    return row == nullptr ? 0 : row->ability_type();
  }
  // The tooltip's offer bought with one click on its button, the price credited just before.
  void BuyFromTooltip() {
    TooltipUpgrade& tip = Tooltip();
    const int order = tip.targetOrder;
    ASSERT_GT(order, 0) << "the tooltip offers nothing";
    SetMoney(tip.Price);
    Frames(2);
    ASSERT_TRUE(tip.Owner().ActiveInHierarchy()) << "the tooltip is not shown for order " << order;
    Click(On(tip.UpgradeItem->UpgradeBtn.Get()));
    const auto& bought = User().CurMode->UpdatedData();
    ASSERT_NE(std::find(bought.begin(), bought.end(), order), bought.end())
        << "the tooltip's click bought nothing for order " << order;
    Frames(2);
  }
  // The machine's line installed and unboxed by taps, as a player starts a stage.
  void InstallByTaps(int machine) {
    InGameRestaurantSlotGroup& line = *Floor().GetSlotGroup(machine - 1);
    const engine::Vec2 at = OnFloor(line.Slots.front()->Position);
    SetMoney(InstallPrice(machine));
    Click(at);
    InGameOpenSlot* install = Widgets().OpenSlot();
    ASSERT_NE(install, nullptr);
    Frames(20);
    Click(On(install->OpenBtn.Get()));
    ASSERT_EQ(line.OpenSlotCount, 1);
    ASSERT_TRUE(line.HasWaitingBox());
    ASSERT_TRUE(Boxes().BoxOf(*line.Slots.front())->ActiveSelf()) << "the copy's box is drawn";
    const int heard = audio.opened;
    Click(at);
    ASSERT_FALSE(line.HasWaitingBox());
    EXPECT_EQ(audio.opened, heard + 1);
  }
  IStaff* BoxedCat(int staffType) {
    for (IStaff* cat : Restaurant().activeWaiter) {
      if (cat->StaffType == staffType && cat->IsBoxed()) {
        return cat;
      }
    }
    return nullptr;
  }
  // The cat's box tapped: it comes out, and within the time given it walks to a job.
  void UnboxAndSeeWork(IStaff& cat, const std::string& shot) {
    engine::SceneObject* box = Boxes().BoxOf(cat);
    ASSERT_NE(box, nullptr) << "no box drawn over the new cat";
    ASSERT_TRUE(box->ActiveSelf());
    const screentest::Picture picture = widget_testing::ShootFloor(session->Runtime(), *ui, shot);
    ASSERT_TRUE(picture.Loaded());
    const int heard = audio.opened;
    Click(OnFloor(box->Position()));
    EXPECT_FALSE(cat.IsBoxed()) << "one tap opens the box";
    EXPECT_EQ(audio.opened, heard + 1) << "the box sounds as it opens";
    EXPECT_FALSE(cat.isClosed());
    bool worked = false;
    for (int frame = 0; frame < 40 * HeadlessFloor::kFramesPerSecond && !worked; ++frame) {
      Frames(1);
      worked = cat.state == IStaff::State::Move || cat.state == IStaff::State::Process;
    }
    EXPECT_TRUE(worked) << "the cat never took a job";
  }
  HeardBoxes audio;
  std::size_t WalkIns() {
    return static_cast<std::size_t>(
        std::count_if(Restaurant().activecustomer.begin(), Restaurant().activecustomer.end(),
                      [](const ICustomer* c) { return c->CustomerType != ICustomer::Type::Car; }));
  }
  static double BareFloor(const screentest::Picture& picture, const engine::Rect& box) {
    const auto art = floor_testing::ShippedAssets() / "art";
    return picture.ShareNear(screentest::PaletteColour(art, "tileA"), box, 6) +
           picture.ShareNear(screentest::PaletteColour(art, "tileB"), box, 6);
  }
  // Frames until the desk has seated a guest.
  bool Seats(const InGameRestaurantDesk& desk, int seconds) {
    for (int frame = 0; frame < seconds * HeadlessFloor::kFramesPerSecond; ++frame) {
      for (const Customer* guest : desk.Customers) {
        if (guest != nullptr && (guest->IsState(ICustomer::State::WaitOrder) ||
                                 guest->IsState(ICustomer::State::WaitFood))) {
          return true;
        }
      }
      Frames(1);
    }
    return false;
  }
};

TEST_F(FloorBoxesInTheWindow, CatsAndADeskBoughtFromTheTooltipWorkAfterOneTapOnTheirBoxes) {
  Start(2);
  Seconds(1.0f);
  InstallByTaps(1);
  if (HasFatalFailure()) {
    return;
  }
  InGameRestaurantDesk& extra = *Floor().SubDeskList.front();
  ASSERT_FALSE(extra.IsOpend());
  bool cashier = false;
  bool chef = false;
  bool desk = false;
  for (int guard = 0; guard < 10 && !(cashier && chef && desk); ++guard) {
    const int type = TooltipUpgradeType();
    BuyFromTooltip();
    if (HasFatalFailure()) {
      return;
    }
    if (type == kCashierUpgrade || type == kChefUpgrade) {
      const int staffType = static_cast<int>(type == kCashierUpgrade ? Config::StaffType::Cashier
                                                                     : Config::StaffType::Chef);
      IStaff* hired = BoxedCat(staffType);
      ASSERT_NE(hired, nullptr) << "upgrade " << type << " brought no boxed cat";
      UnboxAndSeeWork(*hired, type == kCashierUpgrade ? "boxes_cashier" : "boxes_chef");
      (type == kCashierUpgrade ? cashier : chef) = true;
    }
    if (type == kDeskUpgrade) {
      ASSERT_TRUE(extra.isWaitOpend());
      engine::SceneObject* box = Boxes().BoxOf(extra);
      ASSERT_NE(box, nullptr);
      ASSERT_TRUE(box->ActiveSelf()) << "the bought desk's box is drawn";
      const screentest::Picture picture =
          widget_testing::ShootFloor(session->Runtime(), *ui, "boxes_desk_waiting");
      ASSERT_TRUE(picture.Loaded());
      // The box is drawn where the desk will stand: little bare floor shows there.
      const engine::Vec2 at = OnFloor(extra.Position);
      EXPECT_LT(BareFloor(picture, {at.x - 12.0f, at.y - 12.0f, 24.0f, 24.0f}), 0.3);
      const std::size_t before = WalkIns();
      const int heard = audio.opened;
      Click(at);
      EXPECT_TRUE(extra.IsOpend()) << "one tap opens the desk";
      EXPECT_EQ(audio.opened, heard + 1);
      // A second tap where the box was opens nothing more.
      Click(at);
      EXPECT_EQ(audio.opened, heard + 1);
      // Its guests come in (they sit where a seat is free first, the main desks before it).
      Seconds(static_cast<float>(extra.MaxCustomerCount) + 2.0f);
      EXPECT_EQ(WalkIns(), before + static_cast<std::size_t>(extra.MaxCustomerCount));
      desk = true;
    }
  }
  EXPECT_TRUE(cashier && chef && desk);
  // The boxes are gone once opened.
  Seconds(1.0f);
  EXPECT_FALSE(Boxes().BoxOf(extra)->ActiveSelf());
}

TEST_F(FloorBoxesInTheWindow, AGroupTableBoughtFromTheTooltipBringsItsGroupAfterOneTap) {
  Start(3);
  Seconds(1.0f);
  InstallByTaps(1);
  if (HasFatalFailure()) {
    return;
  }
  // The rows before the group table as bought already, and the tooltip kept on this stage (it
  // leaves the HUD from this stage on), so its offer is the group table.
  const auto* rows = Tables().GetTable<Varnholt::StageUpgrade>();
  int groupOrder = 0;
  for (const auto& row : rows->DataList()) {
    if (row.stage() == 3 && row.ability_type() == kGroupUpgrade) {
      groupOrder = row.order();
      break;
    }
  }
  ASSERT_GT(groupOrder, 0);
  for (int order = 1; order < groupOrder; ++order) {
    User().CurMode->UpdatedData().Add(order);
  }
  Tooltip().close_stage = 4;
  Tooltip().Init();
  ASSERT_EQ(TooltipUpgradeType(), kGroupUpgrade);
  CustomerGroup& group = *Floor().CustomerGroupList.front();
  InGameRestaurantDesk& table = *group.Desk();
  ASSERT_FALSE(table.IsOpend());
  BuyFromTooltip();
  if (HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(table.isWaitOpend());
  engine::SceneObject* box = Boxes().BoxOf(table);
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->ActiveSelf());
  // The group wing may lie outside the start's view: the player drags there first.
  const engine::Vec2 at = OnFloor(table.Position);
  const engine::Vec2 middle{kWindowWidth / 2.0f, kWindowHeight / 2.0f};
  if (at.x < 40.0f || at.x > kWindowWidth - 40.0f || at.y < 340.0f || at.y > 940.0f) {
    Drag(at.x < middle.x ? engine::Vec2{100.0f, middle.y} : engine::Vec2{620.0f, middle.y},
         at.x < middle.x ? engine::Vec2{620.0f, middle.y} : engine::Vec2{100.0f, middle.y});
  }
  const screentest::Picture picture =
      widget_testing::ShootFloor(session->Runtime(), *ui, "boxes_group_waiting");
  ASSERT_TRUE(picture.Loaded());
  const int heard = audio.opened;
  Click(OnFloor(table.Position));
  EXPECT_TRUE(table.IsOpend()) << "one tap opens the group table";
  EXPECT_EQ(audio.opened, heard + 1);
  EXPECT_TRUE(Seats(table, 60)) << "the group never sat at its table";
}

}  // namespace
}  // namespace app
