// The tutorial controller and its scenario runner on the booted game: keys saved at the start,
// the queue of scenarios, the analytics per step, the skip button, and the scenarios that cannot
// run or end themselves from inside a step.

#include "tutorial/tutorial_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tutorial_floor.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "tutorial/tutorial_entity.h"
#include "tutorial/tutorial_register.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"

namespace {

using tutorial_testing::TutorialFloor;

// The keys whose scenarios nothing in the game starts by itself; the tests put theirs there.
constexpr const char* kFirstKey = TutorialSystem::Tuto_EventMap;
constexpr const char* kFirstAddress = "Tutorial_EventMap";
constexpr const char* kSecondKey = TutorialSystem::Tuto_Merge;
constexpr const char* kSecondAddress = "Tutorial_04";

std::string Steps(int tutoNum, const std::string& steps) {
  return R"({"tutoNum": )" + std::to_string(tutoNum) + R"(, "skipButton": true, "steps": [)" +
         steps + "]}";
}
// Done inside its start.
const std::string kAtOnce = R"({"kind": "TutorialEntityPlaySpeed"})";
// Done at the next release of the pointer anywhere.
const std::string kOnTap = R"({"kind": "TutorialEntityClickAny"})";
// Never done; shows the skip button.
const std::string kHold = R"({"kind": "TutorialEntityStageClear", "active": ["SkipBtn"]})";

class TutorialRunner : public TutorialFloor {
 protected:
  void SetUp() override {
    TutorialFloor::SetUp();
    Start(1);
    Seconds(1.0f);
    Tutorials().OnActiveTutoEnd = [this] { ++ended; };
  }
  void Skip() {
    TutorialMap* map = Tutorials().RunningMap();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->skipBtn && map->skipBtn->Owner().ActiveInHierarchy());
    TapObject(map->skipBtn->Owner());
  }
  int ended = 0;
};

TEST_F(TutorialRunner, FiveStepsThatEndAtOnceAreReportedInTheFrameTheScenarioStarts) {
  UseScenario(kFirstAddress,
              Steps(8, kAtOnce + "," + kAtOnce + "," + kAtOnce + "," + kAtOnce + "," + kAtOnce));
  Tutorials().StartTutorial(kFirstKey, false);
  // Saved before the scenario is even loaded; not active until it is.
  EXPECT_TRUE(Tutorials().IsClearTuto(kFirstKey));
  EXPECT_FALSE(Tutorials().IsActive(kFirstKey));
  int frames = 0;
  while (Sent("m_tutorial").empty() && frames < 30) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(Sequences(), (std::vector<long long>{1, 2, 3, 4, 5}));
  for (const auto& event : Sent("m_tutorial")) {
    EXPECT_EQ(event.ints.at("idx"), 8);
  }
  Frames(1);
  EXPECT_FALSE(Tutorials().IsActive(""));
  EXPECT_EQ(ended, 1);
  // Done for good: a second start only runs the continuation.
  Tutorials().StartTutorial(kFirstKey, false);
  Frames(3);
  EXPECT_EQ(Sequences().size(), 5u);
  EXPECT_EQ(ended, 2);
}

TEST_F(TutorialRunner, AStartWhileOneRunsWaitsItsTurnAndTheEndRunsAfterTheLast) {
  UseScenario(kFirstAddress, Steps(8, kOnTap));
  UseScenario(kSecondAddress, Steps(9, kOnTap));
  Tutorials().StartTutorial(kFirstKey, false);
  ASSERT_TRUE(WaitRunning());
  TutorialMap* first = Tutorials().RunningMap();
  Tutorials().StartTutorial(kSecondKey, false);
  Frames(3);
  EXPECT_TRUE(Tutorials().IsClearTuto(kSecondKey));
  EXPECT_EQ(Tutorials().RunningMap(), first);
  // The newest key is the active one while the first scenario still runs.
  EXPECT_TRUE(Tutorials().IsActive(kSecondKey));
  EXPECT_FALSE(Tutorials().IsActive(kFirstKey));

  Tap({360.0f, 640.0f});
  Frames(1);
  ASSERT_NE(Tutorials().RunningMap(), nullptr);
  EXPECT_NE(Tutorials().RunningMap(), first);
  EXPECT_TRUE(Tutorials().IsActive(""));
  EXPECT_FALSE(Tutorials().IsActive(kSecondKey));
  EXPECT_EQ(ended, 0);

  Tap({360.0f, 640.0f});
  Frames(1);
  EXPECT_FALSE(Tutorials().IsActive(""));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Sequences(), (std::vector<long long>{1, 1}));
}

TEST_F(TutorialRunner, SkippingTheSecondOfSixStepsReportsItOnceAndTheFinish) {
  UseScenario(kSecondAddress, Steps(4, kAtOnce + "," + kHold + "," + kHold + "," + kHold + "," +
                                           kHold + "," + kHold));
  Tutorials().StartTutorial(kSecondKey, false);
  ASSERT_TRUE(WaitRunning());
  EXPECT_EQ(Sequences(), (std::vector<long long>{1}));
  Skip();
  Frames(2);
  EXPECT_EQ(Sequences(), (std::vector<long long>{1, 2}));
  EXPECT_EQ(Sent("m_tutorial_finish").size(), 1u);
  EXPECT_FALSE(Tutorials().IsActive(""));
  EXPECT_EQ(ended, 1);
}

TEST_F(TutorialRunner, AScenarioThatCannotRunEndsTheTutorialInsteadOfStallingIt) {
  struct Case {
    const char* what;
    bool unregister;
    std::string scenario;
    // A scenario the game does not hold leaves its key to play once it is there.
    bool keyDone;
  };
  const std::vector<Case> cases{
      {"no steps", false, Steps(8, ""), true},
      {"no template to load", true, "", false},
      {"a broken file's steps are left out", false, R"({"tutoNum": 8, "steps": 3})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tutorials().InitTuto(kFirstKey);
    ended = 0;
    if (c.unregister) {
      session->Runtime().GetAssets().UnregisterTemplate(kFirstAddress);
    } else if (c.scenario.find("\"steps\": 3") != std::string::npos) {
      // A scenario file the game reads as broken: built with its problems logged.
      session->Runtime().GetAssets().RegisterTemplate(
          kFirstAddress, [text = c.scenario](engine::SceneObject& root) {
            static_cast<void>(tutorial_scenario::Build(nlohmann::json::parse(text), root));
          });
    } else {
      UseScenario(kFirstAddress, c.scenario);
    }
    Tutorials().StartTutorial(kFirstKey, false);
    Frames(4);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(Tutorials().IsActive(""));
    EXPECT_EQ(Tutorials().IsClearTuto(kFirstKey), c.keyDone);
  }
}

TEST_F(TutorialRunner, SkippingLiftsAFrozenGameAndPutsAButtonBroughtToTheFrontBack) {
  HUDTotal* hud = GameRoot::Instance()->UISystem().GetUI<HUDTotal>();
  ASSERT_NE(hud, nullptr);
  engine::SceneObject& shop = hud->ShopBtn->Owner();
  engine::SceneObject* parent = shop.Parent();
  UseScenario(kSecondAddress, Steps(4, R"({"kind": "TutorialEntityTimeScale", "gameSpeedValue": 0},
                         {"kind": "TutorialEnityForceFrontUI", "dim": "Dim", "id": "HUD_ShopBtn",
                          "active": ["Dim", "SkipBtn"]})"));
  Tutorials().StartTutorial(kSecondKey, false);
  ASSERT_TRUE(WaitRunning());
  Frames(1);
  EXPECT_EQ(session->Runtime().GetTime().timeScale, 0.0f);
  EXPECT_NE(shop.Parent(), parent);
  Skip();
  Frames(3);
  EXPECT_FALSE(Tutorials().IsActive(""));
  EXPECT_EQ(session->Runtime().GetTime().timeScale, 1.0f);
  // Still there once the scenario has gone, where it was.
  ASSERT_TRUE(hud->ShopBtn);
  EXPECT_EQ(hud->ShopBtn->Owner().Parent(), parent);
}

TEST_F(TutorialRunner, AScenarioCutShortPutsBackWhatItMovedAndLeavesAGoneTargetAlone) {
  struct Case {
    const char* what;
    bool skipped;  // else ended from outside, as the event's end does
    bool targetGone;
  };
  const Case cases[] = {
      {"skipped", true, false},
      {"ended from outside", false, false},
      {"skipped after its target went", true, true},
      {"ended from outside after its target went", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tutorials().InitTuto(kSecondKey);
    Tutorials().ClearRegisiter();
    engine::SceneObject& holder = session->Runtime().CreateObject("Holder");
    engine::SceneObject& button = session->Runtime().CreateObject("Button", &holder);
    button.AddComponent<TutorialRegister>().AddData(TutorialIdent::PageGacha_Click);
    const engine::Handle<engine::SceneObject> moved = button.GetHandle();
    UseScenario(kSecondAddress,
                Steps(4, R"({"kind": "TutorialEntityTimeScale", "gameSpeedValue": 0},
                         {"kind": "TutorialEnityForceFrontUI", "dim": "Dim", "id": "PageGacha_Click",
                          "active": ["Dim", "SkipBtn"]})"));
    Tutorials().StartTutorial(kSecondKey, false);
    ASSERT_TRUE(WaitRunning());
    Frames(1);
    ASSERT_NE(button.Parent(), &holder) << "brought to the front";
    if (c.targetGone) {
      session->Runtime().Destroy(button);
      Frames(1);
      ASSERT_FALSE(moved);
    }
    if (c.skipped) {
      Skip();
    } else {
      Tutorials().EndTuto();
    }
    Frames(3);
    EXPECT_FALSE(Tutorials().IsActive(""));
    EXPECT_EQ(session->Runtime().GetTime().timeScale, 1.0f);
    if (!c.targetGone) {
      ASSERT_TRUE(moved) << "it outlives the scenario";
      EXPECT_EQ(moved->Parent(), &holder);
    }
    session->Runtime().Destroy(holder);
    Frames(1);
  }
}

// Ends the running tutorial from inside its own start, as the event's end can.
class EndingStep : public TutorialEntity {
 public:
  void StartEntity() override {
    TutorialEntity::StartEntity();
    GameRoot::Instance()->TutorialSystem().EndTuto();
    Done();
  }
};

TEST_F(TutorialRunner, AStepEndingTheTutorialEndsOnlyItsOwnScenarioAtTheEndOfTheFrame) {
  session->Runtime().GetAssets().RegisterTemplate(kFirstAddress, [](engine::SceneObject& root) {
    static_cast<void>(tutorial_scenario::Build(nlohmann::json::parse(Steps(8, kAtOnce)), root));
    engine::SceneObject* steps = root.FindChild("Steps");
    engine::SceneObject& ending = root.GetRuntime().CreateObject("Ending", steps);
    ending.SetActive(false);
    ending.AddComponent<EndingStep>();
    ending.SetSiblingIndex(0);
  });
  UseScenario(kSecondAddress, Steps(9, kOnTap));
  Tutorials().StartTutorial(kFirstKey, false);
  Tutorials().StartTutorial(kSecondKey, false);
  Frames(4);
  // The first ended once; the one waiting behind it runs, and nobody was told of an end.
  TutorialMap* running = Tutorials().RunningMap();
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->tutoNum, 9);
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(Sequences(), (std::vector<long long>{1, 2}));
  Tap({360.0f, 640.0f});
  Frames(1);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(Tutorials().IsActive(""));
}

}  // namespace
