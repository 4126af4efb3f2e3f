// The HUD's event entry in main play, its mission strip and way back in event play, and the
// once-a-day package offer, through the booted game on the shipped calendar.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/time/time_system.h"
#include "core/utility.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/event_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/event_data.h"
#include "playerdata/records/shop_data.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_fixture.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/collection/page_package.h"

namespace {

using hud_testing::HudTotalTest;

// The shipped calendar's third event holds the fixed clock; its theme 101 has one event stage
// and ten missions.
constexpr int kTheme = 101;

class HudEventTest : public HudTotalTest {
 protected:
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      boot.Frame();
    }
  }
  Varnholt::EventSystem& Events() { return boot.Root().EventSystem(); }
  static bool Visible(const engine::Handle<engine::SceneObject>& object) {
    return object && object->ActiveInHierarchy();
  }
  template <class C>
  static bool Visible(const engine::Handle<C>& part) {
    return part && part->Owner().ActiveInHierarchy();
  }
  int MissionCount() const {
    const auto& rows = Varnholt::Tables::Instance()->GetTable<Varnholt::EventMission>()->DataList();
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.theme() == kTheme; }));
  }
  void RegisterMissionColours() {
    Config* config = Config::Instance();
    ASSERT_NE(config, nullptr);
    config->_imageColorDefines = {{"Event_Mission_Now", engine::Color{1.0f, 0.5f, 0.0f, 1.0f}},
                                  {"Event_Mission_On", engine::Color{0.2f, 0.8f, 0.2f, 1.0f}},
                                  {"Event_Mission_Empty", engine::Color{0.5f, 0.5f, 0.5f, 1.0f}}};
    ASSERT_TRUE(config->Load());
  }
};

TEST_F(HudEventTest, InEventPlayTheHudCarriesTheMissionStripAndTheWayBack) {
  ASSERT_EQ(Events().CurOpenedEventTheme, kTheme);
  RegisterMissionColours();
  HUDTotal* hud = EnterEvent();
  ASSERT_NE(hud, nullptr);
  ASSERT_EQ(boot.Root().CurGameType, GameType::Event);
  EXPECT_TRUE(Visible(hud->MissionRoot));
  EXPECT_TRUE(Visible(hud->MainRoot));
  EXPECT_FALSE(Visible(hud->SeasonalRoot));
  EXPECT_FALSE(Visible(hud->NextStageRoot));  // a theme of one stage

  // One chip per mission; two done: two "on", the third "now", the rest empty.
  const int count = MissionCount();
  ASSERT_EQ(count, 10);
  User().userEventData.MissionOrderProperty.Set(2);
  ASSERT_EQ(hud->MissionOrderRoot->ChildCount(), static_cast<std::size_t>(count));
  Config* config = Config::Instance();
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const auto* chip =
        hud->MissionOrderRoot->Child(static_cast<std::size_t>(i)).GetComponent<engine::Image>();
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->Owner().ActiveSelf());
    const char* key = i < 2    ? "Event_Mission_On"
                      : i == 2 ? "Event_Mission_Now"
                               : "Event_Mission_Empty";
    EXPECT_EQ(chip->Color(), config->GetImageColor(key));
  }
  const auto* third =
      Varnholt::Tables::Instance()->GetTable<Varnholt::EventMission>()->GetData(kTheme, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(hud->MissionName->String(),
            ProjectUtility::GetEventMissionText(Stage().StageIdx, third->mission_type(),
                                                third->mission_target(), third->mission_count()));
  EXPECT_EQ(hud->MissionReward->Count(), engine::BigInteger(third->normal_element_count()));
  EXPECT_EQ(hud->PremiumReward->Count(), engine::BigInteger(third->premium_element_count()));
  EXPECT_TRUE(Visible(hud->MissionRewardRoot));
  EXPECT_FALSE(Visible(hud->MissionPassRoot));
  EXPECT_EQ(hud->MissionNaviBtn->Interactable(), third->mission_target() > 0);

  // The pass shows the premium reward.
  EXPECT_FALSE(Visible(hud->PremiumRewardRoot));
  User().userEventData.PremiumPassProperty.Set(true);
  EXPECT_TRUE(Visible(hud->PremiumRewardRoot));
  EXPECT_TRUE(Visible(hud->MissionPremiumPassObj));
  EXPECT_FALSE(Visible(hud->MissionNormalPassObj));

  // Every mission done: the end text, the pass part, no pointer.
  User().userEventData.MissionOrderProperty.Set(count);
  EXPECT_EQ(hud->MissionName->String(), UiTables::Text("str_desc_event_mission_end"));
  EXPECT_FALSE(Visible(hud->MissionRewardRoot));
  EXPECT_TRUE(Visible(hud->MissionPassRoot));
  EXPECT_FALSE(hud->MissionNaviBtn->Interactable());
  // The event clock runs on the strip.
  Events().EventTimeProperty.Set(3 * 3600 + 125);
  EXPECT_EQ(hud->MissionSeasonalTime->String(),
            Varnholt::Utility::GetTimeStringFormattingTwoDigit(3 * 3600 + 125));
}

TEST_F(HudEventTest, AFirstEventVisitStartsWithABareHud) {
  HUDTotal* hud = EnterEvent(false);
  ASSERT_NE(hud, nullptr);
  EXPECT_FALSE(Visible(hud->TopRoot));
  EXPECT_FALSE(Visible(hud->BottomRoot));
  EXPECT_FALSE(Visible(hud->MissionRoot));
  EXPECT_FALSE(Visible(hud->MainRoot));
  EXPECT_FALSE(Visible(hud->HitMenuObj));
  EXPECT_FALSE(Visible(hud->HelperObj));
  // The event tutorial brings them back one by one.
  hud->ShowTopRoot();
  hud->ShowMissionArea(true);
  EXPECT_TRUE(Visible(hud->MissionRoot));
}

TEST_F(HudEventTest, TheWayBackLeavesEventPlayAndItsHud) {
  HUDTotal* first = EnterEvent();
  ASSERT_NE(first, nullptr);
  engine::Handle<HUDTotal> eventHud(first);
  first->MainBtn->OnClick().Invoke();
  Frames(10);
  EXPECT_EQ(boot.Root().CurGameType, GameType::Main);
  EXPECT_FALSE(eventHud);  // released with the event floor
  const auto names = boot.EventNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "m_season_exit"), names.end());
}

TEST_F(HudEventTest, TheEventEntryInMainPlayFollowsTheEvent) {
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  ASSERT_GT(Events().CurOpenedEventIdx.Value(), 0);
  EXPECT_TRUE(Visible(hud->SeasonalRoot));
  EXPECT_FALSE(Visible(hud->SeasonalLockImg));
  EXPECT_FALSE(Visible(hud->MissionRoot));
  EXPECT_FALSE(Visible(hud->MainRoot));
  Events().EventTimeProperty.Set(7200);
  EXPECT_EQ(hud->SeasonalTime->String(), Varnholt::Utility::GetTimeStringFormattingTwoDigit(7200));

  // The event ends while the HUD is up: the entry goes to its prepare state and stops following.
  Events().CurOpenedEventIdx.Set(-1);
  EXPECT_FALSE(Visible(hud->SeasonalRoot));
  EXPECT_EQ(hud->SeasonalTime->String(), UiTables::Text("str_event"));
  EXPECT_TRUE(hud->eventDisposables.Empty());
  Events().CurOpenedEventIdx.Set(3);
  EXPECT_FALSE(Visible(hud->SeasonalRoot));
}

TEST_F(HudEventTest, BuyingTheUnlockingUpgradeTakesTheLockOff) {
  // The event content opens on stage 4 with its third upgrade.
  User().CurMode->UpdatedData().Clear();
  HUDTotal* hud = StartPlay(4);
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(Events().isEnableEnter());
  EXPECT_TRUE(Visible(hud->SeasonalRoot));
  EXPECT_TRUE(Visible(hud->SeasonalLockImg));
  User().CurMode->UpdatedData().Add(3);
  EXPECT_FALSE(Visible(hud->SeasonalLockImg));
  EXPECT_TRUE(Visible(hud->SeasonalRoot));
}

TEST(HudPackageOfferRule, AnotherDayOrAnotherFirstPackage) {
  const engine::DateTime day = engine::DateTime::FromUnixSeconds(1'772'445'600);
  const engine::DateTime sameDay = day.AddTicks(engine::DateTime::kTicksPerSecond * 3600);
  const engine::DateTime nextDay = day.AddTicks(engine::DateTime::kTicksPerDay);
  struct Case {
    const char* what;
    engine::DateTime now;
    engine::DateTime last;
    int lastIdx;
    bool due;
  };
  const Case cases[] = {
      {"first check of a player", day, engine::DateTime(), 0, true},
      {"same day, same package", sameDay, day, 1, false},
      {"same day, another package", sameDay, day, 4, true},
      {"next day, same package", nextDay, day, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(HUDTotal::PackageOfferDue(c.now, c.last, c.lastIdx, 1), c.due);
  }
}

TEST_F(HudEventTest, ThePackageOfferIsMadeOnceADayAndCountsOnlyOnceItsPageIsUp) {
  // Offered today already, so the start of play leaves it to the HUD.
  User().ShopData.LoginShowPopupTime = TimeSystem::GetCurTime();
  User().ShopData.LoginShowPopupLastIdx = 1;
  // Today's helper gifts are taken: their popup stays out of the count below.
  User().LastHelpedTime = TimeSystem::GetCurTime();
  HUDTotal* hud = StartPlay(5);
  ASSERT_NE(hud, nullptr);
  Varnholt::UISystem& ui = boot.Root().UISystem();
  ASSERT_EQ(ui.GetUI<PagePackage>(), nullptr);
  User().ShopData.LoginShowPopupTime = engine::DateTime();
  ShopSystem& shop = boot.Root().ShopSystem();
  const auto* packages = Varnholt::Tables::Instance()->GetTable<Varnholt::ShopPackage>();
  shop.ActivePackages.Clear();
  for (int idx : {2, 4, 1}) {  // out of order: the offer is the first by order with show type 2
    shop.ActivePackages.Add(packages->GetData(idx));
  }
  const auto views = [&] {
    return User().GetRecordCount(Config::RecordCountKeys::ViewPackagePopup);
  };
  const int before = views();
  hud->CheckPackageOpen();
  // Nothing counts as shown while the page is still loading.
  EXPECT_EQ(views(), before);
  EXPECT_EQ(User().ShopData.LoginShowPopupTime, engine::DateTime());
  Frames(40);
  PagePackage* page = ui.GetUI<PagePackage>();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsOpen());
  EXPECT_EQ(page->PackageIdx, 1);
  EXPECT_EQ(page->Location, ShopSystem::InAppPurchaseLocation::popup);
  EXPECT_EQ(User().ShopData.LoginShowPopupLastIdx, 1);
  EXPECT_EQ(User().ShopData.LoginShowPopupTime.StartOfDay(), TimeSystem::GetCurTime().StartOfDay());
  EXPECT_EQ(views(), before + 1);
  page->Hide();
  Frames(40);

  hud->CheckPackageOpen();  // same day, same package
  Frames(40);
  EXPECT_FALSE(page->IsOpen());
  EXPECT_EQ(views(), before + 1);
  shop.ActivePackages.RemoveAt(2);  // the first was bought
  hud->CheckPackageOpen();
  Frames(40);
  EXPECT_EQ(User().ShopData.LoginShowPopupLastIdx, 4);
  EXPECT_EQ(views(), before + 2);
  page->Hide();
  Frames(40);

  // Without a package of show type 2 nothing happens.
  shop.ActivePackages.Clear();
  shop.ActivePackages.Add(packages->GetData(2));
  boot.clock.AdvanceSeconds(86'400);
  hud->CheckPackageOpen();
  Frames(40);
  EXPECT_EQ(views(), before + 2);
}

}  // namespace
