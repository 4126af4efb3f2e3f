#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/routine/routine.h"

namespace engine {
class Button;
}

class TutorialEntity;

// The runner on a scenario's root: it collects the step components of its hierarchy, depth
// first, and runs them one after another, one pass a frame, sending "m_tutorial" for each step
// that finishes.
class TutorialMap : public engine::Component {
 public:
  engine::Handle<engine::Button> skipBtn;
  // The scenario's number in the analytics (not its key).
  int tutoNum = 0;
  std::deque<engine::Handle<TutorialEntity>> scenario;
  int scenarioSize = 0;
  int scenarioCurSize = 0;
  engine::Handle<TutorialEntity> curEntity;
  // Run first when the skip button is pressed.
  std::function<void()> skipAction;

  // Builds the step queue and starts the run. A scenario without steps ends at once.
  void StartMap();
  void OnClickSkip();
  // The scenario ends before its last step: the running step puts back what it moved, and a
  // time scale a step changed is restored.
  void Abandon();
  // A step is about to change the time scale: the scale before the scenario's first change is
  // kept for Abandon.
  void NoteTimeScaleChange(float current);
  bool Started() const { return started_; }
  bool Finished() const { return finished_; }

 protected:
  void OnCreate() override;

 private:
  engine::Routine Run();
  // One pass: moves past every completed step; true once the scenario has ended.
  bool Pass();
  void BeginStep();
  void Finish();

  bool started_ = false;
  bool finished_ = false;
  std::optional<float> timeScaleBefore_;
};

// The slider finish test a step's target can carry: done once the slider reaches targetValue.
class TutorialFinishChecker : public engine::Component {
 public:
  enum class CheckerType : int { Slider = 0 };
  CheckerType type = CheckerType::Slider;
  engine::Handle<engine::SceneObject> targetUI;
  float targetValue = 0.0f;

  // At or past the value: the slider is locked there and true comes back.
  bool IsFinish();
};

// Placed in a scenario whose skip leaves the game as it is: the skip runs no extra action.
class TutorialSkipActionOutGame_1 : public engine::Component {
 public:
  engine::Handle<TutorialMap> map;
  void Skip() {}

 protected:
  void OnCreate() override;
};
