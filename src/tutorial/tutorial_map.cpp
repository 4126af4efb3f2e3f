/*
 * Runs a tutorial scenario as a queue of steps inside one routine. StartMap collects the steps and
 * starts Run; BeginStep takes the front one, and each Pass moves on while the current step is
 * complete. The skip button empties the queue and completes the current step, so a skipped
 * scenario ends through the same Pass and Finish. Ending goes through TutorialSystem, which
 * releases the scenario and starts the next.
 */
#include "tutorial/tutorial_map.h"

#include <string>
#include <vector>

#include "core/root/game_root.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/slider.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "platform/vh_parameter.h"
#include "tutorial/tutorial_entity.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/ui_system.h"

namespace {

// The scenario whose end is also reported to the usage back-end.
constexpr int kFinishReportedTutorial = 4;

VhAnalyticsProp* Analytics(GameRoot& root) {
  return root.HasPluginSystem() ? root.PluginSystem().AnalyticsProp.get() : nullptr;
}

// Brackets a runner pass, so an end asked for inside a step waits for the end of the frame.
class RunnerPass {
 public:
  explicit RunnerPass(TutorialSystem* system) : system_(system) {
    if (system_ != nullptr) {
      system_->EnterRunnerPass();
    }
  }
  ~RunnerPass() {
    if (system_ != nullptr) {
      system_->LeaveRunnerPass();
    }
  }
  RunnerPass(const RunnerPass&) = delete;
  RunnerPass& operator=(const RunnerPass&) = delete;

 private:
  TutorialSystem* system_;
};

TutorialSystem* Tutorials() {
  GameRoot* root = GameRoot::Existing();
  return root == nullptr ? nullptr : &root->TutorialSystem();
}

}  // namespace

void TutorialMap::OnCreate() {
  if (engine::Button* button = skipBtn.Get()) {
    // A handle is captured instead of this, so a click after the map has gone does nothing.
    button->OnClick().AddListener([self = engine::Handle<TutorialMap>(this)] {
      if (TutorialMap* map = self.Get()) {
        map->OnClickSkip();
      }
    });
    button->Owner().SetActive(false);
  }
}

void TutorialMap::StartMap() {
  if (started_) {
    return;
  }
  started_ = true;
  scenario.clear();
  for (TutorialEntity* step : Owner().GetComponentsInChildren<TutorialEntity>(true)) {
    scenario.emplace_back(step);
  }
  scenarioSize = static_cast<int>(scenario.size());
  scenarioCurSize = scenarioSize;
  // Refused when the scenario's object is inactive: then nothing could ever end it.
  if (!IsActiveAndEnabled() || scenario.empty()) {
    // The pass makes EndTuto wait for the end of the frame, so the scenario is not released while
    // StartMap still runs on it.
    RunnerPass pass(Tutorials());
    Finish();
    return;
  }
  static_cast<void>(StartRoutine(Run()));
}

engine::Routine TutorialMap::Run() {
  {
    // The block closes the pass before the first co_await; a pass held across frames would keep
    // deferring ends.
    RunnerPass pass(Tutorials());
    BeginStep();
  }
  while (!Pass()) {
    co_await engine::NextFrame();
  }
}

// The queue must not be empty; StartMap and Pass check that first.
void TutorialMap::BeginStep() {
  curEntity = scenario.front();
  scenario.pop_front();
  if (TutorialEntity* step = curEntity.Get()) {
    step->Owner().SetActive(true);
    step->StartEntity();
  }
}

// Steps that complete inside StartEntity are passed in the same call, without waiting a frame.
bool TutorialMap::Pass() {
  if (finished_) {
    return true;
  }
  RunnerPass pass(Tutorials());
  // A step whose object went (it cannot finish any more) counts as finished.
  while (curEntity.Get() == nullptr || curEntity->Complete) {
    --scenarioCurSize;
    if (GameRoot* root = GameRoot::Existing()) {
      if (VhAnalyticsProp* analytics = Analytics(*root)) {
        // With three steps the first finish sends sequence 3 - 2 = 1 and the last sends 3.
        analytics->AllEvent(
            IngameEventType::None, "m_tutorial",
            VhParameterList{{"idx", tutoNum}, {"sequence", scenarioSize - scenarioCurSize}});
      }
    }
    if (scenario.empty()) {
      Finish();
      return true;
    }
    if (TutorialEntity* done = curEntity.Get()) {
      engine::Destroy(done->Owner());
    }
    BeginStep();
  }
  return false;
}

void TutorialMap::Finish() {
  // Set before EndTuto, so EndNow does not abandon a scenario that has already finished.
  finished_ = true;
  TutorialSystem* system = Tutorials();
  const bool listed = system != nullptr && system->RunningMap() == this;
  if (system != nullptr) {
    system->EndTuto();
  }
  if (tutoNum == kFinishReportedTutorial) {
    if (GameRoot* root = GameRoot::Existing()) {
      if (VhAnalyticsProp* analytics = Analytics(*root)) {
        analytics->TargetEvent(VhAnalyticsProp::Analytics::Usage, IngameEventType::None,
                               "m_tutorial_finish");
      }
    }
  }
  // The controller releases the scenario it runs; one it does not know goes by itself.
  if (!listed) {
    engine::Destroy(Owner());
  }
}

void TutorialMap::OnClickSkip() {
  if (finished_ || !started_) {
    return;
  }
  if (skipAction) {
    skipAction();
  }
  // Must come before Complete is set, because Abandon leaves a completed step alone.
  Abandon();
  if (TutorialEntity* step = curEntity.Get()) {
    step->Complete = true;
  }
  scenario.clear();
  if (GameRoot* root = GameRoot::Existing()) {
    Varnholt::UISystem& ui = root->UISystem();
    ui.ScreenAction(true, Varnholt::UIBase::HUDType::All);
    ui.SetFloatingUIActiveAll(true);
  }
}

void TutorialMap::Abandon() {
  if (TutorialEntity* step = curEntity.Get(); step != nullptr && !step->Complete) {
    step->Abandon();
  }
  if (timeScaleBefore_) {
    // A scale of 0 from before would leave the game frozen with no tutorial to lift it.
    const float restored = *timeScaleBefore_ > 0.0f ? *timeScaleBefore_ : 1.0f;
    GetRuntime().SetTimeScale(restored);
    // Cleared so that a second Abandon does not overwrite a scale set since.
    timeScaleBefore_.reset();
  }
}

// If steps change the scale from 1 to 0 and then from 0 to 0.5, only the 1 is kept and Abandon
// restores it.
void TutorialMap::NoteTimeScaleChange(float current) {
  if (!timeScaleBefore_) {
    timeScaleBefore_ = current;
  }
}

// With a targetValue of 0.8, a slider at 0.79 is not finished, while one at 0.95 is and gets set
// back to 0.8. A missing target or slider gives false.
bool TutorialFinishChecker::IsFinish() {
  if (type != CheckerType::Slider) {
    return false;
  }
  engine::SceneObject* object = targetUI.Get();
  engine::Slider* slider = object == nullptr ? nullptr : object->GetComponent<engine::Slider>();
  if (slider == nullptr || slider->Value() < targetValue) {
    return false;
  }
  slider->SetEnabled(false);
  slider->SetValue(targetValue);
  return true;
}

void TutorialSkipActionOutGame_1::OnCreate() {
  if (TutorialMap* runner = map.Get()) {
    // An empty but callable action: OnClickSkip still does the rest of the skip.
    runner->skipAction = [] {};
  }
}
