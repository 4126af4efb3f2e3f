/*
 * Steps every layer of a state machine through time and reports what happens to listeners and
 * event handlers. Update takes up a requested state, advances its time, fires the clip events it
 * passed, notifies listeners and then tries transitions, while Pose reads the result. Callbacks
 * run in the middle of that work and may call Play or Rebind, so the code checks the layer's state
 * again after calling out. Triggers are shared by all layers.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/log/log.h"

namespace engine {
namespace {

// A frame longer than this many passes of a looping clip fires its events for this many only.
constexpr float kMaxEventPassesPerFrame = 64.0f;

}  // namespace

// A null controller becomes an empty one, so controller_ can be dereferenced everywhere and the
// animator simply has no layers. The layer states are sized from controller_, which must therefore
// stay declared before layers_.
Animator::Animator(std::shared_ptr<const AnimatorController> controller)
    : controller_(controller ? std::move(controller)
                             : std::make_shared<const AnimatorController>()),
      layers_(controller_->layers.size()) {}

const AnimState& Animator::StateOf(int layer, int index) const {
  return controller_->layers[static_cast<std::size_t>(layer)]
      .states[static_cast<std::size_t>(index)];
}

// The name points into the controller's own state, so it is valid only while that controller
// lives. The normalised time is not wrapped: 3 s in a 2 s clip gives 1.5, looping or not.
AnimStateInfo Animator::Info(int layer, int index, float time) const {
  const AnimState& state = StateOf(layer, index);
  AnimStateInfo info;
  info.layer = layer;
  info.name = &state.name;
  info.length = state.clip ? state.clip->length : 0.0f;
  info.loop = state.clip && state.clip->loop;
  info.normalizedTime = info.length > 0.0f ? time / info.length : 1.0f;
  return info;
}

void Animator::Update(float dt) {
  if (!enabled_) {
    return;
  }
  // Held for the whole update, so an Unsubscribe from a callback only marks its entry. The marked
  // entries are erased at the end, once no outer update or notice is still running.
  ++notifying_;
  for (int l = 0; l < LayerCount(); ++l) {
    const AnimLayer& def = controller_->layers[static_cast<std::size_t>(l)];
    if (def.states.empty()) {
      continue;
    }
    LayerState& ls = layers_[static_cast<std::size_t>(l)];
    // A callback that plays another state or resets the animator ends this layer's frame;
    // the request is taken up at the next update.
    const auto interrupted = [&ls] { return !ls.entered || ls.pending >= 0; };
    bool fresh = false;
    if (ls.pending >= 0) {
      const int target = ls.pending;
      const float time = ls.pendingTime;
      // Cleared before any callback runs, so a pending state found after Leave can only be a new
      // request from an exit listener.
      ls.pending = -1;
      if (ls.entered && ls.current == target) {
        ls.time = time;
      } else {
        if (ls.entered) {
          Leave(l);
          // A negative current state means that an exit listener called Rebind. In both cases the
          // old target is dropped, and the next update enters the newly requested or default
          // state.
          if (ls.pending >= 0 || ls.current < 0) {
            continue;
          }
        }
        Enter(l, target, time);
      }
      fresh = true;
    } else if (!ls.entered) {
      // FindState gives -1 when no state has the default name, and the clamp turns that into the
      // first state. Layers without states were skipped above, so index 0 exists.
      Enter(l, std::max(0, def.FindState(def.defaultState)), 0.0f);
      fresh = true;
    }
    if (interrupted()) {
      continue;
    }
    // A state just entered plays this frame too, and events at its start time fire.
    const AnimState& state = StateOf(l, ls.current);
    const float from = ls.time;
    ls.time += dt * state.speed;
    if (FireEvents(l, state, from, ls.time, fresh)) {
      continue;
    }
    Notify(Notice::Update, Info(l, ls.current, ls.time));
    if (interrupted()) {
      continue;
    }
    TryTransitions(l);
  }
  --notifying_;
  if (notifying_ == 0) {
    std::erase_if(listeners_, [](const auto& e) { return e->removed; });
  }
}

void Animator::Leave(int layer) {
  LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  Notify(Notice::Exit, Info(layer, ls.current, ls.time));
  // Left, and not yet in the next state: a Play from the callback enters without a second
  // leave notice.
  ls.entered = false;
}

void Animator::Enter(int layer, int index, float time) {
  LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  // The fields are set before the notice, so a listener that asks for the current state already
  // sees the new one, and a Play it makes is not overwritten here.
  ls.current = index;
  ls.entered = true;
  ls.time = time;
  Notify(Notice::Enter, Info(layer, index, time));
}

bool Animator::FireEvents(int layer, const AnimState& state, float from, float to,
                          bool inclusiveFrom) {
  if (!state.clip || state.clip->events.empty() || eventHandlers_.empty()) {
    return false;
  }
  // A reference rather than a copy, because fire reads it after the handler returns to see whether
  // that handler called Play or Rebind.
  const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  const AnimClip& clip = *state.clip;
  const auto fire = [&](const AnimEvent& e) {
    const auto it = eventHandlers_.find(e.handler);
    if (it == eventHandlers_.end()) {
      return false;
    }
    // A copy: the handler may replace or remove itself.
    const auto handler = it->second;
    handler(e.argument);
    return !ls.entered || ls.pending >= 0;
  };
  // The start is excluded and the end included, so an event on a frame boundary fires once: with
  // frames 0.9 to 1.0 and 1.0 to 1.1, an event at 1.0 belongs to the first. If time runs backwards
  // the window is empty and nothing fires.
  const auto inWindow = [&](float t) {
    return (t > from || (inclusiveFrom && t == from)) && t <= to;
  };
  // Here event times are compared with the unclamped time of the state, which keeps growing past
  // the end of the clip, so passed events do not fire again.
  if (!clip.loop || clip.length <= 0.0f) {
    for (const AnimEvent& e : clip.events) {
      if (inWindow(e.time) && fire(e)) {
        return true;
      }
    }
    return false;
  }
  // Each pass of a loop fires its events again; a long frame may cross several passes.
  const float firstPass = std::floor(from / clip.length);
  const float lastPass =
      std::min(std::floor(to / clip.length), firstPass + kMaxEventPassesPerFrame);
  // With length 1 and a frame from 0.8 to 2.3, passes 0, 1 and 2 are tried. An event at 0.1 fires
  // at 1.1 and 2.1, one at 0.5 only at 1.5.
  for (float pass = firstPass; pass <= lastPass; pass += 1.0f) {
    for (const AnimEvent& e : clip.events) {
      if (inWindow(pass * clip.length + e.time) && fire(e)) {
        return true;
      }
    }
  }
  return false;
}

// Only tests the conditions; the trigger is used up in TryTransitions once the transition is
// taken. The exit time is compared with the unwrapped normalised time, so in a looping state an
// exit time of 0.5 still holds in later passes.
bool Animator::Passes(const AnimTransition& transition, float normalizedTime) const {
  if (transition.trigger.empty() && !transition.exitTime) {
    return false;
  }
  if (!transition.trigger.empty() && !triggers_.contains(transition.trigger)) {
    return false;
  }
  return !transition.exitTime || normalizedTime >= *transition.exitTime;
}

void Animator::TryTransitions(int layer) {
  const AnimLayer& def = controller_->layers[static_cast<std::size_t>(layer)];
  LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  const float normalized = Info(layer, ls.current, ls.time).normalizedTime;
  const auto take = [&](const AnimTransition& t, int target) {
    if (!t.trigger.empty()) {
      // Erased before the notices, so a listener that sets the same trigger again keeps it for
      // later. Since the set is shared, a layer further on in this update no longer sees the used
      // trigger.
      triggers_.erase(t.trigger);
    }
    Leave(layer);
    // The exit listener called Play or Rebind, which wins over this transition. The trigger stays
    // used up.
    if (ls.pending >= 0 || ls.current < 0) {
      return;
    }
    Enter(layer, target, 0.0f);
  };
  for (const AnimTransition& t : def.anyStateTransitions) {
    const int target = def.FindState(t.to);
    if (target >= 0 && target != ls.current && Passes(t, normalized)) {
      take(t, target);
      return;
    }
  }
  // Unlike the any-state list, a state's own transition may lead back to itself, with leave and
  // enter notices and time 0. In both lists the first match wins.
  for (const AnimTransition& t : StateOf(layer, ls.current).transitions) {
    const int target = def.FindState(t.to);
    if (target >= 0 && Passes(t, normalized)) {
      take(t, target);
      return;
    }
  }
}

void Animator::Notify(Notice notice, const AnimStateInfo& info) {
  // While this is above zero no entry is erased, so the indices below and the callback being run
  // stay valid even if a listener unsubscribes itself.
  ++notifying_;
  // Listeners added meanwhile hear from the next notice on.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    ListenerEntry& entry = *listeners_[i];
    if (entry.removed) {
      continue;
    }
    const auto& callback = notice == Notice::Enter  ? entry.listener.onEnter
                           : notice == Notice::Exit ? entry.listener.onExit
                                                    : entry.listener.onUpdate;
    if (callback) {
      callback(info);
    }
  }
  --notifying_;
}

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  // Only records the request, so a second Play before the next update replaces the first on that
  // layer. A normalised time of 0.5 on a 2 s clip is stored as 1 s; without a clip it is 0.
  const auto request = [&](int l, int index) {
    LayerState& ls = layers_[static_cast<std::size_t>(l)];
    const AnimState& s = StateOf(l, index);
    ls.pending = index;
    ls.pendingTime = normalizedTime * (s.clip ? s.clip->length : 0.0f);
  };
  if (layer >= 0) {
    if (layer < LayerCount()) {
      const int index = controller_->layers[static_cast<std::size_t>(layer)].FindState(state);
      if (index >= 0) {
        request(layer, index);
        return true;
      }
    }
  } else {
    for (int l = 0; l < LayerCount(); ++l) {
      const int index = controller_->layers[static_cast<std::size_t>(l)].FindState(state);
      if (index >= 0) {
        request(l, index);
        return true;
      }
    }
  }
  Log().warn("animator: no state '{}' on layer {}", state, layer);
  return false;
}

void Animator::SetTrigger(std::string_view trigger) {
  const auto& declared = controller_->triggers;
  // A controller that declares no triggers accepts every name.
  if (!declared.empty() && std::find(declared.begin(), declared.end(), trigger) == declared.end()) {
    Log().warn("animator: unknown trigger '{}'", trigger);
    return;
  }
  triggers_.emplace(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
  triggers_.erase(std::string(trigger));
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
  return triggers_.contains(std::string(trigger));
}

// Sends no exit notice. The cleared fields also tell an update in progress that its layer was
// reset, while listeners, event handlers and the enabled flag are kept.
void Animator::Rebind() {
  for (LayerState& ls : layers_) {
    ls = LayerState{};
  }
  triggers_.clear();
}

std::string_view Animator::CurrentStateName(int layer) const {
  const AnimStateInfo info = CurrentStateInfo(layer);
  return info.name != nullptr ? std::string_view(*info.name) : std::string_view();
}

AnimStateInfo Animator::CurrentStateInfo(int layer) const {
  if (layer < 0 || layer >= LayerCount()) {
    return {};
  }
  const LayerState& ls = layers_[static_cast<std::size_t>(layer)];
  // A pending request comes first, so right after Play the caller sees the requested state and its
  // start time.
  if (ls.pending >= 0) {
    return Info(layer, ls.pending, ls.pendingTime);
  }
  if (ls.entered) {
    return Info(layer, ls.current, ls.time);
  }
  return {};
}

bool Animator::HasState(std::string_view state, int layer) const {
  for (int l = 0; l < LayerCount(); ++l) {
    if ((layer < 0 || layer == l) &&
        controller_->layers[static_cast<std::size_t>(l)].FindState(state) >= 0) {
      return true;
    }
  }
  return false;
}

ClipPose Animator::Pose() const {
  ClipPose pose;
  for (int l = 0; l < LayerCount(); ++l) {
    const LayerState& ls = layers_[static_cast<std::size_t>(l)];
    // A layer that has not entered a state adds nothing, so the pose is empty before the first
    // update and after Rebind.
    if (!ls.entered) {
      continue;
    }
    const AnimState& state = StateOf(l, ls.current);
    if (state.clip) {
      pose.OverrideWith(state.clip->Evaluate(state.clip->ClipTime(ls.time)));
    }
  }
  return pose;
}

AnimListenerId Animator::Subscribe(AnimatorListener listener) {
  const AnimListenerId id = nextListener_++;
  listeners_.push_back(std::make_unique<ListenerEntry>(ListenerEntry{id, std::move(listener)}));
  return id;
}

void Animator::Unsubscribe(AnimListenerId id) {
  for (auto& entry : listeners_) {
    if (entry->id == id) {
      entry->removed = true;
    }
  }
  if (notifying_ == 0) {
    std::erase_if(listeners_, [](const auto& e) { return e->removed; });
  }
}

void Animator::SetEventHandler(std::string name, std::function<void(const std::string&)> handler) {
  eventHandlers_[std::move(name)] = std::move(handler);
}

void Animator::RemoveEventHandler(const std::string& name) {
  eventHandlers_.erase(name);
}

}  // namespace engine
