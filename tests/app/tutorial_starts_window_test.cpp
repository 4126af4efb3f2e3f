// Every shipped scenario, brought to the moment its starter starts it and played to its end in
// the window by a player who taps where each step points and taps on through the speech. The
// two scenarios without a starter are started by hand on the screen they lead through.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/tutorial_floor.h"
#include "engine/math/big_integer.h"
#include "engine/ui/widgets/button.h"
#include "playerdata/records/ability_data.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/event_data.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/boost_system.h"
#include "systems/event_system.h"
#include "systems/main_food_system.h"
#include "tutorial/steps/tutorial_click_steps.h"
#include "tutorial/steps/tutorial_focus_steps.h"
#include "tutorial/tutorial_entity.h"
#include "tutorial/ui/popup_tutorial_boost_give.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_costume_merge_success.h"
#include "ui/screens/event/page_event_map.h"
#include "ui/screens/helper/popup_helper.h"
#include "ui/screens/hitmenu/popup_hit_menu.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace {

using tutorial_testing::TutorialFloor;

// A stage where the event can be entered, past every feature's opening.
constexpr int kEventOpenStage = 5;
constexpr int kEventStage = 10001;

class TutorialStarts;

struct Starter {
  const char* key;
  // Brings the game to the moment the tutorial's starter starts it.
  std::function<void(TutorialStarts&)> arrange;
  // What the player has once the tutorial is over.
  std::function<void(TutorialStarts&)> check;
};

class TutorialStarts : public TutorialFloor, public ::testing::WithParamInterface<Starter> {
 public:
  using TutorialFloor::Floor;
  using TutorialFloor::Frames;
  using TutorialFloor::OpenFirstMachine;
  using TutorialFloor::Root;
  using TutorialFloor::Seconds;
  using TutorialFloor::session;
  using TutorialFloor::SetMoney;
  using TutorialFloor::Start;
  using TutorialFloor::Tutorials;
  using TutorialFloor::User;

  template <class T>
  T* Shown() {
    T* screen = Root().UISystem().GetUI<T>();
    return screen != nullptr && screen->IsOpen() ? screen : nullptr;
  }
  // The player has had every tutorial but these.
  void HadAllBut(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
      Tutorials().InitTuto(key);
    }
    for (const char* key : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
      if (std::find_if(keys.begin(), keys.end(),
                       [key](const char* k) { return std::string(k) == key; }) == keys.end()) {
        Tutorials().TutoClear(key);
      }
    }
  }
  HUDTotal& Hud() { return *Root().UISystem().GetUI<HUDTotal>(); }
  // The stage-upgrades popup opened from the HUD, at rest with its rows.
  PopupUpgrades* OpenUpgrades() {
    SetMoney(engine::BigInteger::Parse("1000000000000").value());
    Hud().UpgradeBtn->OnClick().Invoke();
    Seconds(1.0f);
    return Shown<PopupUpgrades>();
  }
  // Plays the running tutorial to its end; the name of the step it stalled on otherwise.
  std::string PlayThrough() {
    for (int action = 0; action < 200 && Tutorials().IsActive(""); ++action) {
      TutorialMap* map = Tutorials().RunningMap();
      TutorialEntity* step = map == nullptr ? nullptr : map->curEntity.Get();
      if (auto* tap = dynamic_cast<TutorialEntityClickWait*>(step)) {
        Frames(5);
        const engine::Vec2 at = tap->ClickAble.Center();
        Tap({at.x, kWindowHeight - at.y});
        Frames(20);
      } else if (dynamic_cast<TutorialEntityConversation*>(step) != nullptr) {
        Tap({360.0f, 640.0f});
      } else if (PopupTutorialBoostGive* gift = Shown<PopupTutorialBoostGive>();
                 gift != nullptr && gift->confirmBtn) {
        // A gift to take: its confirm button, once the popup has come in.
        Frames(40);
        TapObject(gift->confirmBtn->Owner());
      } else {
        Frames(10);
      }
    }
    if (!Tutorials().IsActive("")) {
      return "";
    }
    TutorialMap* map = Tutorials().RunningMap();
    return map != nullptr && map->curEntity ? map->curEntity->Owner().Name() : "(loading)";
  }
  int AbilityLevel(int idx) {
    for (const auto& ability : User().AbilityData) {
      if (ability->Idx == idx) {
        return ability->LevelProperty.Value();
      }
    }
    return 0;
  }
};

const Starter kStarters[] = {
    {"1",
     [](TutorialStarts& t) {
       t.HadAllBut({"1"});
       t.Start(2);
       // The featured dish opens with the stage's sixth upgrade; a dish's cooldown ending with a
       // machine on the floor brings the choice up.
       t.User().CurMode->UpdatedData().Add(6);
       t.OpenFirstMachine();
       t.Root().MainFoodSystem().SelectMainFood(1);
       t.Frames(2);
       t.Root().MainFoodSystem().ResetMainFood();
     },
     [](TutorialStarts& t) { EXPECT_NE(t.Shown<PopupHitMenu>(), nullptr); }},
    {"2",
     [](TutorialStarts& t) {
       t.HadAllBut({"2"});
       t.Start(2);
       PopupUpgrades* popup = t.OpenUpgrades();
       ASSERT_NE(popup, nullptr);
       popup->OnClickUpgrade(3);  // the abilities open
       t.Frames(2);
       EXPECT_FALSE(t.Tutorials().IsActive("")) << "it waits for the popup to close";
       popup->closeBtn->OnClick().Invoke();
     },
     [](TutorialStarts& t) { EXPECT_GE(t.AbilityLevel(1), 1) << "the first ability learned"; }},
    {"3",
     [](TutorialStarts& t) {
       t.HadAllBut({"3"});
       // The costumes are open from the second stage: its start of play starts the tutorial.
       t.Start(2);
     },
     [](TutorialStarts& t) {
       ASSERT_FALSE(t.User().CostumeData.Empty()) << "a costume came out of the suitcase";
       EXPECT_FALSE(t.User().EquipCostumes.Empty()) << "and the cat wears it";
     }},
    {"4",
     [](TutorialStarts& t) {
       t.HadAllBut({"4"});
       t.Start(2);
       // Three of one costume at a grade that merges with two of its own.
       for (int i = 0; i < 3; ++i) {
         t.User().AddCostume(std::make_shared<CostumeData>(0, 101, 3, 1));
       }
       t.Hud().ItemBtn->OnClick().Invoke();
       t.Seconds(1.0f);
       ASSERT_NE(t.Shown<PageCostume>(), nullptr);
       t.Tutorials().StartTutorial(TutorialSystem::Tuto_Merge, true);
     },
     [](TutorialStarts& t) { EXPECT_NE(t.Shown<PageCostumeMergeSuccess>(), nullptr); }},
    {"5",
     [](TutorialStarts& t) {
       t.HadAllBut({"5"});
       // The second stage starts with its first line empty: the line's first box starts it.
       t.Start(2);
       t.OpenFirstMachine();
     },
     [](TutorialStarts& t) {
       t.Seconds(1.5f);
       EXPECT_TRUE(t.Root().BoostSystem().IsBoost.Value());
     }},
    {"6",
     [](TutorialStarts& t) {
       t.HadAllBut({"6"});
       t.Start(kEventOpenStage);
       ASSERT_TRUE(t.Root().EventSystem().isEnableEnter()) << "the shipped event is open";
     },
     [](TutorialStarts& t) { EXPECT_NE(t.Shown<PageEventMap>(), nullptr); }},
    {"7",
     [](TutorialStarts& t) {
       t.HadAllBut({"7"});
       t.Start(kEventOpenStage);
       // Entering the event: its stage's start of play starts the tutorial.
       t.Root().InGameSystem().ChangeInGameMode(GameType::Event, true, {});
       ASSERT_TRUE(t.session->WaitForFloor());
       ASSERT_EQ(t.Floor().StageIdx, kEventStage);
     },
     [](TutorialStarts& t) {
       EXPECT_FALSE(t.User().BoostTokenData.Empty()) << "the boost gift was taken";
       EXPECT_EQ(t.Floor().GetSlotGroup(0)->OpenSlotCount, 1) << "the first machine is in";
     }},
    {"8",
     [](TutorialStarts& t) {
       t.HadAllBut({"8"});
       t.Start(kEventOpenStage);
       t.Hud().SeasonalBtn->OnClick().Invoke();
       t.Seconds(1.0f);
       ASSERT_NE(t.Shown<PageEventMap>(), nullptr);
       t.Tutorials().StartTutorial(TutorialSystem::Tuto_EventMap, true);
     },
     [](TutorialStarts& t) {
       ASSERT_TRUE(t.session->WaitForFloor());
       EXPECT_EQ(t.Root().CurGameType, GameType::Event) << "the theme was entered";
     }},
    {"9",
     [](TutorialStarts& t) {
       t.HadAllBut({"9"});
       t.Start(3);
       PopupUpgrades* popup = t.OpenUpgrades();
       ASSERT_NE(popup, nullptr);
       popup->OnClickUpgrade(5);  // the helpers open, with the popup still up
     },
     [](TutorialStarts& t) { EXPECT_NE(t.Shown<PopupHelper>(), nullptr); }},
};

TEST_P(TutorialStarts, ItsStarterStartsItAndThePlayerTapsItThrough) {
  const Starter& starter = GetParam();
  GetParam().arrange(*this);
  if (HasFatalFailure()) {
    return;
  }
  ASSERT_TRUE(WaitRunning()) << "the starter started no scenario";
  EXPECT_TRUE(Tutorials().IsClearTuto(starter.key)) << "recorded as it starts";
  EXPECT_TRUE(Tutorials().IsActive(starter.key));
  EXPECT_EQ(PlayThrough(), "") << "stalled on this step";
  Seconds(1.0f);
  starter.check(*this);
  // Every step finished counts once, in order.
  const std::vector<long long> sequences = Sequences();
  ASSERT_FALSE(sequences.empty());
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    EXPECT_EQ(sequences[i], static_cast<long long>(i + 1));
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, TutorialStarts, ::testing::ValuesIn(kStarters),
                         [](const ::testing::TestParamInfo<Starter>& param) {
                           return std::string("Key") + param.param.key;
                         });

}  // namespace
