#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "tutorial/tutorial_ident.h"

namespace engine {
class SceneObject;
}

class TutorialMap;
class TutorialRegister;

// The game-wide tutorial controller: which tutorials the player has had (kept in the player
// data), the scenarios loaded and waiting, whether one runs, and the target registry through
// which steps find objects that live on other screens.
class TutorialSystem {
 public:
  static constexpr const char* Tuto_HitMenu = "1";
  static constexpr const char* Tuto_Ability = "2";
  static constexpr const char* Tuto_Costume = "3";
  static constexpr const char* Tuto_Merge = "4";
  static constexpr const char* Tuto_Boost = "5";
  static constexpr const char* Tuto_EventEnter = "6";
  static constexpr const char* Tuto_Event = "7";
  static constexpr const char* Tuto_EventMap = "8";
  static constexpr const char* Tuto_Helper = "9";

  struct ScenarioRecord {
    std::string id;
    engine::Handle<engine::SceneObject> inst;
  };

  TutorialSystem();

  // Marks key done and loads its scenario; a start while another runs waits its turn. A key
  // already done only runs OnActiveTutoEnd. initCallback first drops OnActiveTutoEnd.
  void StartTutorial(const std::string& key, bool initCallback);
  // Marks key done without running it (once) and asks for the debounced save.
  void TutoClear(const std::string& key);
  // With an empty key: any scenario runs or waits; with a key: and it is the active key.
  bool IsActive(std::string_view compareKey) const;
  bool IsClearTuto(std::string_view key) const;
  // Ends the running scenario and starts the next one waiting, or, when none waits, runs
  // OnActiveTutoEnd. Called while a step of a scenario is being run, it waits for the end of
  // the frame, so the scenario is never torn down under its own step.
  void EndTuto();
  // Removes key from the done list (a cheat's reset).
  void InitTuto(const std::string& key);
  // Instantiates every scenario unparented into scenarioMap.
  void Init();

  // --- target registry ---
  void ClearRegisiter();
  // The first live registration of an id wins; one whose object has gone no longer counts, so
  // the widgets of a reloaded floor register again.
  void AddRegister(TutorialIdent id, TutorialRegister& target);
  // The registered target of id, or null when it has none (or its object has gone).
  TutorialRegister* GetRegister(TutorialIdent id) const;
  static bool IsDynamaicTarget(TutorialIdent id) {
    return id == TutorialIdent::PopupUpgrade_FirstBtn;
  }
  // The object behind a dynamic id: the stage-upgrades popup's buy button of the row whose
  // order is targetIdx. Null for any other id, or when there is no such popup or row.
  engine::SceneObject* GetTarget(TutorialIdent id, int targetIdx, int targetSubIdx) const;

  // The scenario address of a key; empty when the key has none.
  std::string ScenarioAddress(std::string_view key) const;
  // The scenario that runs (the first loaded one), or null.
  TutorialMap* RunningMap() const;
  const std::string& ActiveTutorialKey() const { return activeTutorialKey_; }

  // Run when the last scenario ends or when a start finds its key done; kept after running.
  std::function<void()> OnActiveTutoEnd;
  std::vector<ScenarioRecord> scenarioMap;

  // The runner brackets every pass over its steps with these, so an end asked for inside a
  // step is deferred (see EndTuto).
  void EnterRunnerPass() { ++runnerDepth_; }
  void LeaveRunnerPass() { --runnerDepth_; }

 private:
  void OnScenarioLoaded(engine::Handle<engine::SceneObject> made);
  void EndNow();
  void RunEnd();

  std::unordered_map<TutorialIdent, engine::Handle<TutorialRegister>> registerDic_;
  std::vector<std::pair<std::string, std::string>> LoadMapData;
  std::vector<engine::Handle<engine::SceneObject>> Active_ScenarioMap;
  std::string activeTutorialKey_;
  int runnerDepth_ = 0;
  bool endDeferred_ = false;
  // Loads still on their way; a load that fails ends the tutorial only when nothing else runs
  // or waits, so the caller's continuation is never lost.
  int pendingLoads_ = 0;
};
