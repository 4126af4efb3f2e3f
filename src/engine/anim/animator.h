#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/anim_clip.h"
#include "engine/anim/animator_controller.h"

namespace engine {

// What observers are told about a state.
struct AnimStateInfo {
  int layer = 0;
  const std::string* name = nullptr;
  // Seconds in the state over the clip's length: 1 after one pass, 2 after two of a loop.
  float normalizedTime = 0.0f;
  float length = 0.0f;
  bool loop = false;

  bool IsName(std::string_view stateName) const { return name != nullptr && *name == stateName; }
};

// Observers of an animator's states. When a state changes, the one left is reported before the
// one entered; every update reports the current state with its normalised time.
struct AnimatorListener {
  std::function<void(const AnimStateInfo&)> onEnter;
  std::function<void(const AnimStateInfo&)> onExit;
  std::function<void(const AnimStateInfo&)> onUpdate;
};

using AnimListenerId = std::uint32_t;

// Runs an animation state machine over time, apart from any scene object: whoever owns it
// feeds it frame time and applies Pose() to its object. State changes asked for by Play take
// effect, with their notifications, at the next Update. Main thread only.
class Animator {
 public:
  explicit Animator(std::shared_ptr<const AnimatorController> controller);

  // One frame. Per layer: a state asked for by Play (or the default state, at the start) is
  // entered, time advances, clip events passed over fire, observers hear the update, and then
  // at most one transition is taken.
  void Update(float dt);

  // Plays a state from a normalised time, on the given layer or, with layer -1, on the first
  // layer that has a state of that name. Playing the current state again restarts it without
  // leave and enter notifications. False (and nothing changes) for an unknown state.
  bool Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  bool IsTriggerSet(std::string_view trigger) const;
  // A disabled animator keeps its state and time and ignores updates.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }
  // Back to the default states at time 0, with no trigger set; entered at the next update.
  void Rebind();

  int LayerCount() const { return static_cast<int>(layers_.size()); }
  // The state the layer is in, or is about to enter after a Play; empty before the first update.
  std::string_view CurrentStateName(int layer = 0) const;
  AnimStateInfo CurrentStateInfo(int layer = 0) const;
  bool HasState(std::string_view state, int layer = -1) const;
  // The evaluated channels of every layer's current clip, later layers over earlier ones.
  ClipPose Pose() const;

  AnimListenerId Subscribe(AnimatorListener listener);
  void Unsubscribe(AnimListenerId id);
  // Clip events call the handler of their name with their argument; events without a handler
  // are ignored.
  void SetEventHandler(std::string name, std::function<void(const std::string&)> handler);
  void RemoveEventHandler(const std::string& name);

 private:
  struct LayerState {
    int current = -1;
    bool entered = false;
    int pending = -1;
    float pendingTime = 0.0f;
    float time = 0.0f;
  };
  struct ListenerEntry {
    AnimListenerId id;
    AnimatorListener listener;
    bool removed = false;
  };
  enum class Notice { Enter, Exit, Update };

  const AnimState& StateOf(int layer, int index) const;
  AnimStateInfo Info(int layer, int index, float time) const;
  void Notify(Notice notice, const AnimStateInfo& info);
  void Enter(int layer, int index, float time);
  void Leave(int layer);
  // True when a handler played another state or reset the animator.
  bool FireEvents(int layer, const AnimState& state, float from, float to, bool inclusiveFrom);
  void TryTransitions(int layer);
  bool Passes(const AnimTransition& transition, float normalizedTime) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerState> layers_;
  std::unordered_set<std::string> triggers_;
  // Boxed, so an entry stays put while a listener subscribes another during a notice.
  std::vector<std::unique_ptr<ListenerEntry>> listeners_;
  std::unordered_map<std::string, std::function<void(const std::string&)>> eventHandlers_;
  AnimListenerId nextListener_ = 1;
  int notifying_ = 0;
  bool enabled_ = true;
};

}  // namespace engine
