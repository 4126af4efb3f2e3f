#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/device/test_files.h"
#include "engine/log/log.h"
#include "engine/scene/world.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/game_type.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_modifiers.h"
#include "restaurant/floor/staff/staff_cashier.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/scripted_player.h"
#include "restaurant/view/widgets/floor_widgets.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "systems/event_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toast_small.h"
#include "ui/framework/ui_system.h"

namespace {

using floor_testing::ShippedAssets;

constexpr int kEventStage = 10001;
constexpr int kFramesPerSecond = 60;

// Event play on a floor of its own data folder, which a restart keeps.
class PartTimerSession {
 public:
  explicit PartTimerSession(const std::filesystem::path& folder, std::int64_t laterSeconds = 0)
      : floor(ShippedAssets(), folder, 1) {
    floor.AdvanceClockSeconds(laterSeconds);
    booted = floor.Boot();
  }
  bool Enter() {
    Root().InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    Frames(10);
    return floor.WaitForFloor() && floor.StartStage(kEventStage) && (Frames(2), true);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      floor.Frame();
    }
  }
  GameRoot& Root() { return *GameRoot::Instance(); }
  Varnholt::EventSystem& Events() { return Root().EventSystem(); }
  std::vector<EventStaffData>& Records() { return Root().UserData().userEventData.EventStaffs; }
  InGameRestaurant& Restaurant() { return *floor.Restaurant(); }
  InGameRestaurantStage& Stage() { return *Restaurant().GetStage(); }
  // The hired part-timers on the floor, by their record's Idx.
  IStaff* PartTimer(int idx) {
    for (IStaff* staff : Restaurant().activeWaiter) {
      if (staff->isEventStaff && staff->EventStaffIdx == idx) {
        return staff;
      }
    }
    return nullptr;
  }
  void Hire(bool isAd) {
    Events().EventStaffProperty.Set(true);
    Stage().AddEventStaff(isAd);
    Frames(2);
  }

  HeadlessFloor floor;
  bool booted = false;
};

class PartTimers : public ::testing::Test {
 protected:
  void SetUp() override { engine::SetLogLevel(spdlog::level::err); }
  void TearDown() override { engine::SetLogLevel(spdlog::level::info); }
  engine::testing::TempFolder data;
  std::filesystem::path folder = data.Path();
};

TEST_F(PartTimers, TheOfferCatShowsWithTheFlagAndAHireStartsWorkAndTheNextOffer) {
  PartTimerSession game(folder);
  ASSERT_TRUE(game.booted);
  ASSERT_TRUE(game.Enter());
  IStaff* offer = game.Stage().EventStaffObj;
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->isClosed()) << "the offer cat takes no work";
  game.Events().EventStaffProperty.Set(false);
  EXPECT_FALSE(offer->Visible);
  EXPECT_FALSE(offer->RapidUIShown);
  game.Events().EventStaffProperty.Set(true);
  EXPECT_TRUE(offer->Visible);
  EXPECT_TRUE(offer->RapidUIShown);
  EXPECT_TRUE(game.Stage().OnClickEventStaff()) << "a tap would open the rapid-cat popup";

  const engine::DateTime now = TimeSystem::GetCurTime();
  game.Hire(true);
  ASSERT_EQ(game.Records().size(), 1u);
  EXPECT_EQ(game.Records()[0].Idx, 0);
  const std::int64_t activeSeconds = game.Events().event_rapidcat_ad_activetime;
  EXPECT_EQ(game.Records()[0].EndTime.Ticks(),
            now.Ticks() + activeSeconds * engine::DateTime::kTicksPerSecond);
  EXPECT_EQ(offer->EventStaffIdx, 0);
  EXPECT_FALSE(offer->isClosed()) << "hired, it works as a cashier at once";
  EXPECT_FALSE(offer->RapidUIShown);
  EXPECT_FALSE(game.Events().EventStaffProperty.Value()) << "the next offer waits its cooldown";
  IStaff* next = game.Stage().EventStaffObj;
  ASSERT_NE(next, nullptr) << "fewer than the most are held: a new offer cat comes";
  EXPECT_NE(next, offer);
  EXPECT_FALSE(next->Visible) << "it stays hidden until the flag comes on";

  game.Hire(false);
  ASSERT_EQ(game.Records().size(), 2u);
  EXPECT_EQ(game.Records()[1].Idx, 1);
  EXPECT_EQ(game.Records()[1].EndTime.Ticks(), 0) << "a bought cat stays for good";
  game.Hire(false);
  EXPECT_EQ(game.Records().size(), 3u);
  EXPECT_EQ(game.Stage().EventStaffObj, nullptr) << "with the most held no offer cat exists";
}

TEST_F(PartTimers, ThePartTimersScheduleHoldsAcrossRestarts) {
  const std::int64_t activeSeconds = [&] {
    PartTimerSession game(folder);
    EXPECT_TRUE(game.booted);
    EXPECT_TRUE(game.Enter());
    game.Hire(true);
    game.Hire(false);
    game.Root().UserData().Save(true);
    return static_cast<std::int64_t>(game.Events().event_rapidcat_ad_activetime);
  }();
  {
    // Back a little later: both come back to work, the ad one with its saved end.
    PartTimerSession game(folder, 60);
    ASSERT_TRUE(game.booted);
    ASSERT_EQ(game.Root().CurGameType, GameType::Event);
    game.Frames(2);
    ASSERT_EQ(game.Records().size(), 2u);
    IStaff* byAd = game.PartTimer(0);
    IStaff* bought = game.PartTimer(1);
    ASSERT_NE(byAd, nullptr);
    ASSERT_NE(bought, nullptr);
    EXPECT_EQ(byAd->EndTime, game.Records()[0].EndTime);
    EXPECT_EQ(bought->EndTime.Ticks(), 0);
    EXPECT_FALSE(byAd->isClosed());
    // The indexes go on from the last saved record.
    game.Hire(true);
    EXPECT_EQ(game.Records().back().Idx, 2);
    game.Root().UserData().Save(true);
  }
  {
    // Back after the ad cats' time: the save keeps only the bought one, which works again, and
    // with room for more an offer cat comes.
    PartTimerSession game(folder, activeSeconds + 600);
    ASSERT_TRUE(game.booted);
    game.Frames(2);
    ASSERT_EQ(game.Records().size(), 1u);
    EXPECT_EQ(game.Records()[0].Idx, 1);
    EXPECT_NE(game.PartTimer(1), nullptr);
    EXPECT_EQ(game.PartTimer(0), nullptr);
    EXPECT_EQ(game.PartTimer(2), nullptr);
    EXPECT_NE(game.Stage().EventStaffObj, nullptr);
  }
}

// The stage set-up counts the held part-timers before it drops the expired ones: with the most
// held and one of them expired, no offer cat comes until the next set-up.
TEST_F(PartTimers, TheSetUpCountsTheHeldCatsBeforeDroppingTheExpired) {
  PartTimerSession game(folder);
  ASSERT_TRUE(game.booted);
  ASSERT_TRUE(game.Enter());
  game.Hire(true);
  game.Hire(false);
  game.Hire(false);
  ASSERT_EQ(game.Records().size(), 3u);
  game.floor.AdvanceClockSeconds(game.Events().event_rapidcat_ad_activetime + 1);
  ASSERT_TRUE(game.floor.StartStage(kEventStage));
  game.Frames(2);
  EXPECT_EQ(game.Records().size(), 2u);
  EXPECT_EQ(game.PartTimer(0), nullptr);
  EXPECT_NE(game.PartTimer(1), nullptr);
  EXPECT_NE(game.PartTimer(2), nullptr);
  EXPECT_EQ(game.Stage().EventStaffObj, nullptr);
  EXPECT_FALSE(game.Stage().ShownEventStaff);
}

// A part-timer whose time runs out while it carries a dish delivers it first, is paid once for
// it, and leaves with empty paws.
TEST_F(PartTimers, APartTimerWhoseTimeEndsWhileCarryingDeliversTheDishThenLeaves) {
  PartTimerSession game(folder);
  ASSERT_TRUE(game.booted);
  ASSERT_TRUE(game.Enter());
  // Bought, so its time can be made to run out at the moment it carries a dish.
  game.Hire(false);
  auto* cat = dynamic_cast<StaffCashier*>(game.PartTimer(0));
  ASSERT_NE(cat, nullptr);
  ScriptedPlayer player;
  bool carrying = false;
  for (int s = 0; s < 600 && !carrying; ++s) {
    player.Step(game.Restaurant());
    for (int f = 0; f < kFramesPerSecond && !carrying; ++f) {
      game.Frames(1);
      carrying = cat->FoodInfo.has_value() && cat->targetCustomer != nullptr &&
                 cat->state == IStaff::State::Move;
    }
  }
  ASSERT_TRUE(carrying) << "the part-timer got a dish to carry";
  const engine::BigInteger price = FloorModifiers::SalePrice(cat->FoodInfo->itemValue);
  const engine::BigInteger moneyBefore = game.Root().UserData().CurMode->Money().Value();
  // Its time ends now, on the way to the guest.
  const engine::DateTime over(TimeSystem::GetCurTime().Ticks() - engine::DateTime::kTicksPerSecond);
  cat->EndTime = over;
  game.Records()[0].EndTime = over;

  ICustomer* guest = cat->targetCustomer;
  int guestWaits = 0;
  for (const auto& order : guest->OrderFoodList) {
    guestWaits += order.RemainCount();
  }
  int frames = 0;
  while (game.PartTimer(0) != nullptr && frames < 60 * kFramesPerSecond) {
    // Its time is over, yet it stays while the dish is in its paws.
    ASSERT_TRUE(cat->FoodInfo.has_value()) << "the dish was dropped on the way";
    game.Frames(1);
    ++frames;
  }
  EXPECT_EQ(game.PartTimer(0), nullptr) << "it leaves after the delivery";
  int guestWaitsAfter = 0;
  for (const auto& order : guest->OrderFoodList) {
    guestWaitsAfter += order.RemainCount();
  }
  EXPECT_TRUE(guestWaitsAfter < guestWaits || guest->IsState(ICustomer::State::Out))
      << "the guest got the dish";
  EXPECT_TRUE(game.Records().empty()) << "its record goes with it";
  EXPECT_GE(game.Root().UserData().CurMode->Money().Value(), moneyBefore + price)
      << "the carried dish was paid";
  EXPECT_TRUE(game.Stage().ShownEventStaff) << "an offer stands for the free place";
}

// In the window a part-timer hired by an ad shows its time running out over it; a bought one
// has no bar. When its time is up it leaves after its job: its bar goes and a toast says so.
TEST_F(PartTimers, AnAdHiredPartTimerShowsItsCountdownAndLeavesWithAToast) {
  PartTimerSession game(folder);
  ASSERT_TRUE(game.booted);
  // The floor's widgets come with the world the window makes.
  engine::World world(game.floor.Runtime());
  ASSERT_TRUE(game.Enter());
  FloorWidgets* widgets = game.Stage().Owner().GetComponent<FloorWidgets>();
  ASSERT_NE(widgets, nullptr);
  const std::int64_t activeSeconds = game.Events().event_rapidcat_ad_activetime;
  ASSERT_GT(activeSeconds, 0);

  game.Hire(true);
  game.Hire(false);
  IStaff* byAd = game.PartTimer(0);
  IStaff* bought = game.PartTimer(1);
  ASSERT_NE(byAd, nullptr);
  ASSERT_NE(bought, nullptr);
  game.Frames(2);
  InGameRapidProgress* bar = widgets->RapidProgressOf(*byAd);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->Owner().ActiveSelf());
  EXPECT_EQ(bar->EndTime, byAd->EndTime);
  ASSERT_NE(bar->progress.Get(), nullptr);
  EXPECT_NEAR(bar->progress->Value(), 1.0f, 0.01f) << "full when hired";
  EXPECT_EQ(widgets->RapidProgressOf(*bought), nullptr) << "a bought cat stays for good";
  const engine::Handle<InGameRapidProgress> barHandle(bar);

  game.floor.AdvanceClockSeconds(activeSeconds / 2);
  game.Frames(1);
  EXPECT_NEAR(bar->progress->Value(), 0.5f, 0.01f) << "half its time left";
  EXPECT_EQ(game.Root().UISystem().GetUI<PopupToastSmall>(), nullptr) << "no toast before it goes";

  game.floor.AdvanceClockSeconds(activeSeconds);
  ScriptedPlayer player;
  for (int s = 0; s < 600 && game.PartTimer(0) != nullptr; ++s) {
    player.Step(game.Restaurant());
    for (int f = 0; f < kFramesPerSecond && game.PartTimer(0) != nullptr; ++f) {
      game.Frames(1);
    }
  }
  ASSERT_EQ(game.PartTimer(0), nullptr) << "its time is up: it leaves after its job";
  game.Frames(2);
  ASSERT_NE(barHandle.Get(), nullptr);
  EXPECT_FALSE(barHandle->Owner().ActiveSelf()) << "its bar went with it";
  EXPECT_NE(game.PartTimer(1), nullptr) << "the bought one works on";
  auto* toast = game.Root().UISystem().GetUI<PopupToastSmall>();
  ASSERT_NE(toast, nullptr) << "the leave toast opened";
  EXPECT_TRUE(toast->Owner().ActiveSelf());
  ASSERT_NE(toast->Desc.Get(), nullptr);
  EXPECT_EQ(toast->Desc->String(), UiTables::Text(IStaff::kLeaveToastKey));
  EXPECT_EQ(toast->Desc->String().find("empty!!"), std::string::npos) << "the text exists";
}

}  // namespace
