/*
 * Decides which tutorial scenario plays and when the next may start. StartTutorial records the key
 * in the player data and loads the scenario; OnScenarioLoaded appends it to Active_ScenarioMap,
 * whose front is the one running while the rest wait. EndTuto removes the front, at once or at the
 * end of the frame when called during a runner pass, and starts the next or runs OnActiveTutoEnd.
 * Apart from that, registerDic_ maps ids to the registrations steps look up, through handles that
 * go empty with their object.
 */
#include "tutorial/tutorial_system.h"

#include <algorithm>
#include <utility>

#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "playerdata/user_data_system.h"
#include "tutorial/tutorial_map.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace {

UserDataSystem* User() {
  GameRoot* root = GameRoot::Existing();
  return root == nullptr ? nullptr : &root->UserData();
}

TutorialMap* MapOf(const engine::Handle<engine::SceneObject>& scenario) {
  engine::SceneObject* object = scenario.Get();
  return object == nullptr ? nullptr : object->GetComponent<TutorialMap>();
}

}  // namespace

TutorialSystem::TutorialSystem()
    : LoadMapData{{Tuto_HitMenu, "Tutorial_01"},   {Tuto_Ability, "Tutorial_02"},
                  {Tuto_Costume, "Tutorial_03"},   {Tuto_Merge, "Tutorial_04"},
                  {Tuto_Boost, "Tutorial_Boost"},  {Tuto_EventEnter, "Tutorial_EventEnter"},
                  {Tuto_Event, "Tutorial_Event"},  {Tuto_EventMap, "Tutorial_EventMap"},
                  {Tuto_Helper, "Tutorial_Helper"}} {}

// "5" gives "Tutorial_Boost"; an unlisted key gives an empty address, which StartTutorial takes as
// nothing to run.
std::string TutorialSystem::ScenarioAddress(std::string_view key) const {
  const auto found = std::find_if(LoadMapData.begin(), LoadMapData.end(),
                                  [key](const auto& entry) { return entry.first == key; });
  return found == LoadMapData.end() ? std::string() : found->second;
}

void TutorialSystem::ClearRegisiter() {
  registerDic_.clear();
}

void TutorialSystem::AddRegister(TutorialIdent id, TutorialRegister& target) {
  // operator[] adds an empty handle for a new id, so a new id and one whose object has gone are
  // filled by the same test.
  engine::Handle<TutorialRegister>& entry = registerDic_[id];
  if (entry.Get() == nullptr) {
    entry = engine::Handle<TutorialRegister>(&target);
  }
}

TutorialRegister* TutorialSystem::GetRegister(TutorialIdent id) const {
  const auto found = registerDic_.find(id);
  return found == registerDic_.end() ? nullptr : found->second.Get();
}

engine::SceneObject* TutorialSystem::GetTarget(TutorialIdent id, int targetIdx,
                                               int targetSubIdx) const {
  static_cast<void>(targetSubIdx);
  GameRoot* root = GameRoot::Existing();
  if (!IsDynamaicTarget(id) || root == nullptr) {
    return nullptr;
  }
  PopupUpgrades* popup = root->UISystem().GetUI<PopupUpgrades>();
  return popup == nullptr ? nullptr : popup->GetItem(targetIdx);
}

// False while the first scenario is still loading, since the list fills only on arrival, even
// though the active key is already set.
bool TutorialSystem::IsActive(std::string_view compareKey) const {
  if (Active_ScenarioMap.empty()) {
    return false;
  }
  return compareKey.empty() || activeTutorialKey_ == compareKey;
}

// Without player data no key counts as done.
bool TutorialSystem::IsClearTuto(std::string_view key) const {
  const UserDataSystem* user = User();
  return user != nullptr &&
         std::find(user->Tutorial.begin(), user->Tutorial.end(), key) != user->Tutorial.end();
}

void TutorialSystem::TutoClear(const std::string& key) {
  UserDataSystem* user = User();
  if (user == nullptr || IsClearTuto(key)) {
    return;
  }
  user->Tutorial.push_back(key);
  user->Save(false);
}

void TutorialSystem::InitTuto(const std::string& key) {
  UserDataSystem* user = User();
  if (user == nullptr) {
    return;
  }
  const auto found = std::find(user->Tutorial.begin(), user->Tutorial.end(), key);
  // One erase is enough, as TutoClear adds a key only when it is absent.
  if (found != user->Tutorial.end()) {
    user->Tutorial.erase(found);
    user->Save(false);
  }
}

void TutorialSystem::Init() {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) {
    return;
  }
  for (const auto& [key, address] : LoadMapData) {
    runtime->GetAssets().Instantiate(
        address,
        [this, id = key](engine::Handle<engine::SceneObject> made) {
          scenarioMap.push_back({id, made});
        },
        engine::OwnerRef(GameRoot::Existing()));
  }
}

void TutorialSystem::StartTutorial(const std::string& key, bool initCallback) {
  // A caller that has just set its own OnActiveTutoEnd has to pass false, or it is dropped here.
  if (initCallback) {
    OnActiveTutoEnd = nullptr;
  }
  if (IsClearTuto(key)) {
    if (OnActiveTutoEnd) {
      // A copy: the continuation may start the next tutorial and replace itself.
      std::function<void()> end = OnActiveTutoEnd;
      end();
    }
    return;
  }
  const std::string address = ScenarioAddress(key);
  GameRoot* root = GameRoot::Existing();
  engine::SceneObject* parent = root == nullptr ? nullptr : root->UISystem().UIRootT();
  engine::Runtime* runtime = engine::Runtime::Current();
  // A scenario this run was given no template for (a bare test runtime): the key stays not done,
  // so the tutorial still plays where the scenario exists, and whoever waits goes on at once.
  if (!address.empty() && runtime != nullptr && !runtime->GetAssets().HasTemplate(address)) {
    engine::Log().info("Tutorial '{}': no scenario yet; it ends at once", key);
    // With another scenario running or loading, OnActiveTutoEnd is left for that one's end.
    if (Active_ScenarioMap.empty() && pendingLoads_ == 0) {
      RunEnd();
    }
    return;
  }
  engine::Log().info("Tutorial '{}' starts", key);
  // Recorded before anything loads: a run cut short is never offered again.
  TutoClear(key);
  activeTutorialKey_ = key;
  if (address.empty() || runtime == nullptr || parent == nullptr) {
    engine::Log().warn("Tutorial '{}' has nothing to run", key);
    if (Active_ScenarioMap.empty() && pendingLoads_ == 0) {
      RunEnd();
    }
    return;
  }
  // Counted before the call, so the decrement in OnScenarioLoaded is matched even if the callback
  // runs at once.
  ++pendingLoads_;
  // Owned by the root: a load that arrives after the root has gone is dropped.
  runtime->GetAssets().Instantiate(
      address, parent->GetHandle(),
      [this](engine::Handle<engine::SceneObject> made) { OnScenarioLoaded(std::move(made)); },
      engine::OwnerRef(root));
}

void TutorialSystem::OnScenarioLoaded(engine::Handle<engine::SceneObject> made) {
  --pendingLoads_;
  if (!made) {
    engine::Log().error("A tutorial scenario failed to load; the tutorial ends");
    // Nothing else runs or waits: the one who waits for the end must not wait forever.
    if (Active_ScenarioMap.empty() && pendingLoads_ == 0) {
      RunEnd();
    }
    return;
  }
  // Read before the push. If one scenario runs and a second arrives, first is false and the second
  // stays in the list until EndNow starts it.
  const bool first = Active_ScenarioMap.empty();
  Active_ScenarioMap.push_back(made);
  if (first) {
    if (TutorialMap* map = MapOf(made)) {
      map->StartMap();
    } else {
      engine::Log().error("A tutorial scenario has no runner; the tutorial ends");
      // EndTuto also takes the scenario without a runner out of the list, so it does not block
      // later ones.
      EndTuto();
    }
  }
}

TutorialMap* TutorialSystem::RunningMap() const {
  return Active_ScenarioMap.empty() ? nullptr : MapOf(Active_ScenarioMap.front());
}

void TutorialSystem::EndTuto() {
  GameRoot* root = GameRoot::Existing();
  if (runnerDepth_ > 0 && root != nullptr) {
    // Several ends asked for in one pass end the one scenario that runs.
    if (!endDeferred_) {
      endDeferred_ = true;
      root->WaitEndFrameCallback([this] {
        // Reset before EndNow, which may start a scenario without steps; that one asks for its own
        // end and needs a new callback.
        endDeferred_ = false;
        EndNow();
      });
    }
    return;
  }
  EndNow();
}

void TutorialSystem::EndNow() {
  // Scenarios destroyed from outside (a scene change) have left the list's front empty.
  while (!Active_ScenarioMap.empty() && !Active_ScenarioMap.front()) {
    Active_ScenarioMap.erase(Active_ScenarioMap.begin());
  }
  if (!Active_ScenarioMap.empty()) {
    engine::Handle<engine::SceneObject> ended = Active_ScenarioMap.front();
    // Taken off the list before the teardown, so RunningMap no longer returns it; with A and B
    // listed, B is now at the front for the StartMap below.
    Active_ScenarioMap.erase(Active_ScenarioMap.begin());
    // Ended from outside before its last step (the event's end): what its step moved goes back.
    if (TutorialMap* map = MapOf(ended); map != nullptr && !map->Finished()) {
      map->Abandon();
    }
    if (engine::SceneObject* object = ended.Get()) {
      engine::Runtime& runtime = object->GetRuntime();
      // Release gets the first try; an object it does not accept is destroyed directly.
      if (!runtime.GetAssets().Release(ended)) {
        runtime.Destroy(*object);
      }
    }
    if (!Active_ScenarioMap.empty()) {
      if (TutorialMap* next = MapOf(Active_ScenarioMap.front())) {
        next->StartMap();
      }
      activeTutorialKey_.clear();
      return;
    }
  }
  // Also reached when nothing was running, so EndTuto on an empty list still runs OnActiveTutoEnd.
  RunEnd();
}

void TutorialSystem::RunEnd() {
  // Cleared first, because the continuation may start a tutorial that sets a new key.
  activeTutorialKey_.clear();
  if (OnActiveTutoEnd) {
    std::function<void()> end = OnActiveTutoEnd;
    end();
  }
}
