// The start-of-play queue on the booted game: what a stage entry queues, in which order, one
// popup at a time, and that nothing is left waiting when a popup is missing or closes at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/assets/assets.h"
#include "masterdata/define.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor_test_session.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/start_popups.h"
#include "systems/shop_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"

namespace {

using floor_testing::FloorSession;

// A screen class whose template nobody registered.
class PopupNobodyBuilt : public Varnholt::UIBase {
 public:
  // OpenOnStart is given this class in a test below; as no template stands behind the path, the
  // open cannot produce a screen and the queue has to move on by itself.
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupNobodyBuilt"};
};

// Stands in for every start-of-play popup: records what opened with what, and keeps the close
// so a test decides when each popup goes.
struct PopupRecorder {
  // The request is stored by value, so a test can still read it after the opening call has
  // returned.
  struct Opened {
    StartPopup popup;
    StartPopupRequest request;
  };
  std::vector<Opened> opened;
  // Filled just while closeAtOnce is off; in that mode closes[i] belongs to opened[i].
  std::vector<std::function<void()>> closes;
  bool closeAtOnce = false;

  // Count stands after the last popup in the enum, so the loop covers each kind once.
  void RegisterAll(InGameSystem& flow) {
    for (int i = 0; i < static_cast<int>(StartPopup::Count); ++i) {
      Register(flow, static_cast<StartPopup>(i));
    }
  }
  void Register(InGameSystem& flow, StartPopup popup) {
    // The handler keeps a pointer to this recorder, so the recorder must stay where it is for as
    // long as the flow may open popups.
    flow.RegisterStartPopup(
        popup, [this, popup](const StartPopupRequest& request, std::function<void()> closed) {
          opened.push_back({popup, request});
          // The closed callback is what lets the queue go on. Calling it here ends the popup
          // inside its own open; storing it holds the queue at this popup until a test calls it.
          if (closeAtOnce) {
            closed();
          } else {
            closes.push_back(std::move(closed));
          }
        });
  }
  std::vector<StartPopup> Kinds() const {
    std::vector<StartPopup> kinds;
    for (const Opened& entry : opened) {
      kinds.push_back(entry.popup);
    }
    return kinds;
  }
  // Closes every popup in turn, the ones the closes open included.
  void CloseAll() {
    // Closing one popup can open the next, which appends to the list during the loop. The index
    // and the size read on each turn pick up those additions, where an iterator could be
    // invalidated. Closes are not removed afterwards, so a second call would run them again.
    for (std::size_t i = 0; i < closes.size(); ++i) {
      closes[i]();
    }
  }
  bool Saw(StartPopup popup) const {
    return std::any_of(opened.begin(), opened.end(),
                       [popup](const Opened& entry) { return entry.popup == popup; });
  }
};

class StartOfPlay : public FloorSession {
 protected:
  GameRoot& Root() { return *GameRoot::Instance(); }
  UserDataSystem& User() { return Root().UserData(); }
  InGameSystem& Flow() { return Root().InGameSystem(); }
  StageData& Stage() { return User().CurMode->GetStageData(); }

  // Offline rewards need a working machine, so tests that expect one call this after Start, when
  // the stage's slots exist.
  void InstallFirstMachine() {
    ASSERT_FALSE(Stage().SlotState.Empty());
    Stage().SlotState.begin()->second->OpenSlot(1);
  }
  // The player comes back to main play after `away` seconds: the mode is entered afresh.
  void ReturnAfter(std::int64_t away) {
    Flow().ChangeInGameMode(GameType::Main, true, {});
    // The switch stamps the mode as left now; the absence is set after it.
    User().CurMode->SetLastLoginTime(TimeSystem::GetCurTime().AddSeconds(-away));
    // The order matters: the floor has to stand before its cover can fade, and the popups start
    // once the cover is gone. When this returns, the first popup has had its chance to open.
    ASSERT_TRUE(session->WaitForFloor());
    Frames(2);
    CoverGone(*Root().Loading);
  }
  // Frames until the cover has gone; the start of play's queue starts then.
  void CoverGone(const ::Loading& cover) {
    // Waits at most 600 frames, ten game seconds, so a cover that never fades fails the check
    // below instead of hanging the test.
    for (int frame = 0; frame < 60 * 10 && cover.Owner().ActiveSelf(); ++frame) {
      session->Frame();
    }
    ASSERT_FALSE(cover.Owner().ActiveSelf()) << "the cover never went";
    Frames(1);
  }
  // A key without a value reads as 0.
  static int Define(const char* key) { return Varnholt::DefineValue(key).value_or(0); }
};

TEST_F(StartOfPlay, ReturningToAModeQueuesItsPopupsInOrderAndOpensThemOneByOne) {
  Start(5);
  InstallFirstMachine();
  User().LastHelpedTime = engine::DateTime();  // never helped: the gifts are due
  PopupRecorder rec;
  rec.RegisterAll(Flow());
  // Ten seconds above the minimum makes the offline reward due while staying close to the limit.
  ReturnAfter(Define("offline_reward_min_time") + 10);

  ASSERT_EQ(rec.opened.size(), 1u) << "one popup at a time";
  EXPECT_EQ(rec.opened[0].popup, StartPopup::OfflineReward)
      << "no welcome toast on entering a mode; the tutorials before it ended at once";
  // Half a second of frames with nothing closed: the queue must wait for the close, not for time
  // to pass.
  Frames(30);
  EXPECT_EQ(rec.opened.size(), 1u) << "the next waits for the close";
  rec.CloseAll();
  const std::vector<StartPopup> kinds = rec.Kinds();
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds[1], StartPopup::HelpedOffline);
  EXPECT_FALSE(rec.Saw(StartPopup::WelcomeToast));
  EXPECT_FALSE(rec.Saw(StartPopup::StageOpenEffect));
  // Popups compare by their enum value, so this holds as long as the enum is declared in queue
  // order.
  EXPECT_TRUE(std::is_sorted(kinds.begin(), kinds.end())) << "the queue keeps its order";
  ASSERT_NE(Flow().PopupQueue(), nullptr);
  EXPECT_TRUE(Flow().PopupQueue()->Empty());
  EXPECT_FALSE(Flow().PopupQueue()->Running());
}

TEST_F(StartOfPlay, TheOfflineRewardFollowsTheAbsenceAndItsLimits) {
  const int min = Define("offline_reward_min_time");
  const int max = Define("offline_reward_max_time");
  // Keeps the cases apart: min + 1 must lie below the cap, or the rounding case and the maximum
  // case would expect the same number.
  ASSERT_GT(max, min + 1);
  struct Case {
    const char* what;
    std::int64_t awayMillis;
    bool installed;
    std::optional<int> offered;
  };
  // The absence must be longer than the minimum, not equal to it. An absence of the minimum plus
  // 1500 ms is 1.5 seconds over and gives min + 1, as part seconds are dropped; one 100 seconds
  // over the maximum gives just the maximum.
  const Case cases[] = {
      {"exactly the minimum offers nothing", min * 1000LL, true, std::nullopt},
      {"just above it offers the whole seconds", min * 1000LL + 1500, true, min + 1},
      {"beyond the maximum offers the maximum", (max + 100) * 1000LL, true, max},
      {"a clock set back offers nothing", -5000, true, std::nullopt},
      {"no machine working offers nothing", max * 1000LL, false, std::nullopt},
  };
  Start(5);
  // One fixed time serves both the stamp and the question, so the absence is exact to the
  // millisecond and the boundary cases cannot drift.
  const engine::DateTime now = TimeSystem::GetCurTime();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // OpenSlot(0) leaves the slot without a copy, which is the case of no working machine; each
    // case sets it again, so none depends on the one before.
    Stage().SlotState.begin()->second->OpenSlot(c.installed ? 1 : 0);
    // Dividing by 1000 turns ticks per second into ticks per millisecond. A negative absence such
    // as -5000 puts the last login five seconds after now, as if the clock had been set back.
    User().CurMode->SetLastLoginTime(
        now.AddTicks(-c.awayMillis * (engine::DateTime::kTicksPerSecond / 1000)));
    EXPECT_EQ(InGameSystem::OfflineRewardSeconds(Root(), *User().CurMode, now), c.offered);
  }
  // A default DateTime marks a mode that was never left. Counted as a real date it would give a
  // huge absence and the maximum reward.
  User().CurMode->SetLastLoginTime(engine::DateTime());
  EXPECT_EQ(InGameSystem::OfflineRewardSeconds(Root(), *User().CurMode, now), std::nullopt)
      << "a mode never left has no absence";
}

TEST_F(StartOfPlay, TheOfflinePopupOpensWithTheTimeAway) {
  Start(5);
  InstallFirstMachine();
  PopupRecorder rec;
  // Each popup ends inside its own open, so the queue runs through by itself and the offline popup
  // is recorded wherever it stands in the order.
  rec.closeAtOnce = true;
  rec.RegisterAll(Flow());
  ReturnAfter(Define("offline_reward_min_time") + 20);
  const auto offline = std::find_if(rec.opened.begin(), rec.opened.end(), [](const auto& e) {
    return e.popup == StartPopup::OfflineReward;
  });
  ASSERT_NE(offline, rec.opened.end());
  // The number is exact: the frames spent on loading the floor and fading the cover must not be
  // added to the time away.
  EXPECT_EQ(offline->request.seconds, Define("offline_reward_min_time") + 20);
}

// Entering a mode covers the game with the general cover (event play with its own) while the
// stage loads; the start of play's popups wait until it has faded.
TEST_F(StartOfPlay, EnteringAModeIsCoveredAndItsPopupsWaitForTheCoverToGo) {
  Start(5);
  InstallFirstMachine();
  PopupRecorder rec;
  rec.RegisterAll(Flow());
  // Does the steps of ReturnAfter by hand, because that helper returns after the cover has gone
  // and this test looks at the time before.
  Flow().ChangeInGameMode(GameType::Main, true, {});
  User().CurMode->SetLastLoginTime(
      TimeSystem::GetCurTime().AddSeconds(-(Define("offline_reward_min_time") + 20)));
  Frames(1);
  EXPECT_TRUE(Root().Loading->Owner().ActiveSelf()) << "the mode's stage loads under the cover";
  EXPECT_TRUE(Root().Loading->FullScreen->ActiveSelf());
  ASSERT_TRUE(session->WaitForFloor());
  Frames(2);
  EXPECT_TRUE(Root().Loading->Owner().ActiveSelf()) << "it holds a moment on the new floor";
  EXPECT_TRUE(rec.Kinds().empty()) << "nothing opens under the cover";
  CoverGone(*Root().Loading);
  EXPECT_TRUE(rec.Saw(StartPopup::OfflineReward)) << "the popups come once it has gone";
  // Main play must leave the event cover alone, just as the event entry below must leave the
  // general one down.
  EXPECT_FALSE(Root().SeasonalLoading->Owner().ActiveSelf()) << "main play has the general one";

  Flow().ChangeInGameMode(GameType::Event, false, {});
  Frames(1);
  EXPECT_TRUE(Root().SeasonalLoading->Owner().ActiveSelf()) << "event play loads under its own";
  EXPECT_FALSE(Root().Loading->Owner().ActiveSelf());
  ASSERT_TRUE(session->WaitForFloor());
  CoverGone(*Root().SeasonalLoading);
}

TEST_F(StartOfPlay, ANextStageWelcomesWithTheRealToastAfterTheStageOpenEffect) {
  Start(1);
  PopupRecorder rec;
  // Just the effect is replaced. The welcome toast keeps the game's own opening, so the later
  // checks meet the real popup.
  rec.Register(Flow(), StartPopup::StageOpenEffect);
  ASSERT_TRUE(Flow().NextGameStage(false));
  ASSERT_TRUE(session->WaitForFloor());
  Frames(2);
  // The next-stage cover holds and fades first; the effect plays when it has gone.
  EXPECT_TRUE(Root().RenovateLoading->Owner().ActiveSelf());
  EXPECT_TRUE(rec.Kinds().empty());
  // The effect's recorded open ends the wait, so the next check can tell that the cover was
  // already down at that moment.
  for (int frame = 0; frame < 60 * 10 && rec.Kinds().empty(); ++frame) {
    session->Frame();
  }
  EXPECT_FALSE(Root().RenovateLoading->Owner().ActiveSelf());

  EXPECT_EQ(rec.Kinds(), (std::vector<StartPopup>{StartPopup::StageOpenEffect}));
  EXPECT_EQ(Root().UISystem().GetUI<PopupToastmessage>(), nullptr)
      << "the toast waits for the effect";
  // Ending the effect is what lets the queue reach the toast.
  rec.CloseAll();
  Frames(2);
  PopupToastmessage* toast = Root().UISystem().GetUI<PopupToastmessage>();
  ASSERT_NE(toast, nullptr) << "the game's own welcome toast is what opens";
  EXPECT_TRUE(toast->IsOpen());
  ASSERT_NE(Flow().PopupQueue(), nullptr);
  // The queue counts as running while its popup is open, even with nothing more to start.
  EXPECT_TRUE(Flow().PopupQueue()->Running());
  // The toast closes on its own after a while; the loop gives it up to ten game seconds.
  for (int frame = 0; frame < 60 * 10 && Flow().PopupQueue()->Running(); ++frame) {
    session->Frame();
  }
  EXPECT_FALSE(Flow().PopupQueue()->Running()) << "the toast's close hands over";
  EXPECT_TRUE(Flow().PopupQueue()->Empty());
}

TEST_F(StartOfPlay, MissingPopupsAndPopupsThatCloseAtOnceLeaveNothingWaiting) {
  Start(5);
  InstallFirstMachine();
  // Makes the helpers' gifts due, so the queue really reaches the popup that has no template.
  User().LastHelpedTime = engine::DateTime();
  // The game as shipped: only some popups exist; a screen class without a template, and the
  // offline popup closing inside its own open.
  Flow().RegisterStartPopup(
      StartPopup::OfflineReward,
      [](const StartPopupRequest&, std::function<void()> closed) { closed(); });
  Flow().RegisterStartPopup(StartPopup::HelpedOffline, OpenOnStart<PopupNobodyBuilt>());
  PopupRecorder rec;
  // The mission pass would be recorded if it opened, which turns the absence of any record into a
  // check that main play skips it.
  rec.Register(Flow(), StartPopup::SeasonPass);
  // One second over the maximum is still an absence that earns a reward, so the offline popup is
  // reached too.
  ReturnAfter(Define("offline_reward_max_time") + 1);
  ASSERT_NE(Flow().PopupQueue(), nullptr);
  EXPECT_TRUE(Flow().PopupQueue()->Empty());
  EXPECT_FALSE(Flow().PopupQueue()->Running()) << "every entry ended; nothing holds the queue";
  EXPECT_TRUE(rec.opened.empty()) << "the mission pass belongs to event play";
}

TEST_F(StartOfPlay, TheFirstStageGuideHandsOverWhenItCloses) {
  Start(1);
  InstallFirstMachine();
  PopupRecorder rec;
  rec.RegisterAll(Flow());
  ReturnAfter(Define("offline_reward_min_time") + 10);
  // The absence makes the offline reward due as well, so an exact match on the guide alone shows
  // that the reward is waiting behind it.
  ASSERT_EQ(rec.Kinds(), (std::vector<StartPopup>{StartPopup::PlayGuide}));
  rec.CloseAll();
  EXPECT_TRUE(rec.Saw(StartPopup::OfflineReward)) << "what is queued behind the guide shows";
}

TEST_F(StartOfPlay, TheHelpersGiftsAreQueuedOnceWhileTheirPopupIsOpen) {
  Start(5);
  User().LastHelpedTime = engine::DateTime();
  PopupRecorder rec;
  rec.RegisterAll(Flow());
  // No time away means no offline reward, so the gifts can open without that popup in front of
  // them.
  ReturnAfter(0);
  ASSERT_TRUE(rec.Saw(StartPopup::HelpedOffline));
  // Marks where the second entry's popups begin, so the first, expected opening of the gifts is
  // left out of the check.
  const std::size_t opened = rec.opened.size();
  // The mode is entered again before the gifts' popup has closed (and paid).
  ReturnAfter(0);
  for (std::size_t i = opened; i < rec.opened.size(); ++i) {
    EXPECT_NE(rec.opened[i].popup, StartPopup::HelpedOffline) << "queued a second time";
  }
  rec.CloseAll();
  Root().UISystem().UnLoadUIAll();
}

TEST_F(StartOfPlay, StageTwoArmsTheBoostTutorialOnTheFirstBoxUnlessAdsAreRemoved) {
  struct Case {
    const char* what;
    bool noAds;
    bool armed;
  };
  const Case cases[] = {{"with ads", false, true}, {"no-ads owned", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Forgets the progress of the case before, so a tutorial finished there cannot decide this
    // one.
    User().Tutorial.clear();
    // Set before Start, since the stage start is where owning no-ads counts the boost tutorial as
    // done.
    Root().ShopSystem().NoAds = c.noAds;
    Start(2);
    // Fetched in each case, because Start builds the floor afresh and a group kept from the last
    // case would belong to the old one.
    InGameRestaurantSlotGroup& first = *Floor().SlotList.front();
    EXPECT_FALSE(first.OpenBoxCallBack) << "nothing before the first copy is bought";
    // With no-ads the tutorial is already marked as cleared before a machine is bought, which is
    // why nothing gets armed later.
    EXPECT_EQ(Root().TutorialSystem().IsClearTuto("5"), c.noAds);
    // The first copy arms the callback within this call; no frame runs before the check.
    Stage().SlotState.begin()->second->OpenSlot(1);
    EXPECT_EQ(static_cast<bool>(first.OpenBoxCallBack), c.armed);
    if (c.armed) {
      // The tutorial starts on its own: whatever waited for another tutorial's end is dropped.
      bool staleEndRan = false;
      Root().TutorialSystem().OnActiveTutoEnd = [&staleEndRan] { staleEndRan = true; };
      first.OpenBoxCallBack();
      EXPECT_FALSE(staleEndRan);
      EXPECT_FALSE(Root().TutorialSystem().OnActiveTutoEnd);
    }
  }
  Root().ShopSystem().NoAds = false;
}

}  // namespace
