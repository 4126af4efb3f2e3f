/*
 * Drives the engine frame by frame and keeps a process-wide stack of runtimes whose last entry is
 * the current one. Tick settles the clock first, then passes it through posted actions, scenes,
 * assets, components, routines, timers and tweens, and carries out destroys last. Destroy only
 * queues a handle with a due time; RunDestroys resolves the handles at the end of the frame and
 * DestroyNow does the teardown. Post may come from another thread, so its queue has its own lock.
 */
#include "engine/core/runtime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/component.h"
#include "engine/core/guarded.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/routine/timer_service.h"

namespace engine {

namespace {

// Runtimes made and scopes entered, newest last; Current() is the last one. Kept under a lock
// so another thread may read Current() to post.
std::mutex currentMutex;
// The same runtime can appear several times: once from its constructor and once more for each open
// Scope.
std::vector<Runtime*> currentStack;
// Copy of the stack's last entry, stored under currentMutex with each change, so Current() can
// read it without taking the lock.
std::atomic<Runtime*> current{nullptr};

void PushCurrent(Runtime* runtime) {
  std::lock_guard lock(currentMutex);
  currentStack.push_back(runtime);
  current.store(runtime);
}

// Searches from the back, so nested scopes of one runtime each drop their own newest entry. With
// [A, B, A], popping A leaves [A, B] and B becomes current.
void PopCurrent(Runtime* runtime) {
  std::lock_guard lock(currentMutex);
  const auto it = std::find(currentStack.rbegin(), currentStack.rend(), runtime);
  if (it != currentStack.rend()) {
    // A reverse iterator's base() points one element past it, so it is advanced once to erase the
    // element that was found.
    currentStack.erase(std::next(it).base());
  }
  current.store(currentStack.empty() ? nullptr : currentStack.back());
}

// Drops each entry for the runtime, whatever its place, so Current() cannot return it once it is
// destroyed.
void RemoveEverywhere(Runtime* runtime) {
  std::lock_guard lock(currentMutex);
  std::erase(currentStack, runtime);
  current.store(currentStack.empty() ? nullptr : currentStack.back());
}

// A chain of destroys that each destroy more is cut here and resumed next frame.
constexpr int kMaxDestroyRounds = 64;

}  // namespace

// The services receive references to time_ and *this while later members are still null, so their
// constructors may store the runtime but must not use its other services. It becomes current only
// once they all exist.
Runtime::Runtime()
    : scenes_(std::make_unique<SceneManager>(*this)),
      routines_(std::make_unique<RoutineScheduler>(time_)),
      timers_(std::make_unique<TimerService>(time_)),
      assets_(std::make_unique<Assets>(*this)),
      tweens_(std::make_unique<TweenManager>()) {
  PushCurrent(this);
}

Runtime::~Runtime() {
  {
    // Callbacks run during teardown find this runtime through Current(), even if a newer one is
    // alive.
    Scope scope(*this);
    // Objects go first, while the services their OnDisable/OnDestroy may use still exist.
    scenes_->ReleaseAll();
    // The services go in reverse order of construction, and inside the block so that their
    // destructors still run with this runtime current.
    tweens_.reset();
    assets_.reset();
    timers_.reset();
    routines_.reset();
    scenes_.reset();
  }
  RemoveEverywhere(this);
}

Runtime* Runtime::Current() {
  return current.load();
}

Runtime::Scope::Scope(Runtime& runtime) : runtime_(runtime) {
  PushCurrent(&runtime_);
}

Runtime::Scope::~Scope() {
  PopCurrent(&runtime_);
}

void Runtime::Tick(float realDeltaSeconds) {
  // A callback that ticks again would re-enter the stages halfway through, so the inner call is
  // dropped and no time passes for it.
  if (ticking_) {
    Log().error("Runtime::Tick called from inside a frame; ignored");
    return;
  }
  ticking_ = true;
  Scope scope(*this);

  const float real =
      std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;
  // Counted before any stage runs: a scene request made during frame 7 is marked ready for frame 8
  // and so waits for the next Tick.
  ++time_.frameCount;
  time_.unscaledDeltaTime = real;
  // Worked out once per frame, which is why a new scale shows only in the next one. With 0.02 s
  // real and a scale of 0.5, deltaTime is 0.01 while unscaledDeltaTime stays 0.02.
  time_.deltaTime = real * time_.timeScale;
  time_.unscaledTime += real;
  time_.time += time_.deltaTime;

  DrainPosted();
  scenes_->Progress();
  assets_->Progress();
  // Comes after scene building, so components of a scene built in this frame can start before the
  // updates below.
  registry_.RunStarts();
  registry_.RunUpdates(time_.deltaTime);
  routines_->RunFrame();
  timers_->RunFrame();
  tweens_->Tick(time_.deltaTime, time_.unscaledDeltaTime);
  registry_.RunLateUpdates(time_.deltaTime);
  routines_->RunEndOfFrame();
  timers_->RunEndOfFrame();
  RunDestroys();

  ticking_ = false;
}

// The step counts as real time, so the time scale still applies to it. A count of zero or less
// runs nothing.
void Runtime::RunFixed(int frames, float step) {
  for (int i = 0; i < frames; ++i) {
    Tick(step);
  }
}

void Runtime::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) {
    Log().warn("time scale {} refused; it stays {}", scale, time_.timeScale);
    return;
  }
  time_.timeScale = scale;
}

void Runtime::SetTargetFrameRate(int framesPerSecond) {
  if (framesPerSecond <= 0) {
    Log().warn("target frame rate {} refused; it stays {}", framesPerSecond, targetFrameRate_);
    return;
  }
  targetFrameRate_ = framesPerSecond;
}

void Runtime::Post(std::function<void()> action) {
  // Calling an empty std::function throws, so empty ones never enter the queue.
  if (!action) {
    return;
  }
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(action));
}

void Runtime::DrainPosted() {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard lock(postedMutex_);
    // Only the swap holds the lock. An action can therefore call Post itself without locking the
    // same mutex twice.
    actions.swap(posted_);
  }
  // Actions posted while these run wait for the next frame.
  for (auto& action : actions) {
    detail::Guarded("posted action", "main-thread queue", action);
  }
}

// A child joins its parent's scene, which may be the persistent one; only a call without a parent
// uses the active scene.
SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
  if (parent != nullptr) {
    return parent->CreateChild(std::move(name));
  }
  return scenes_->ActiveScene().CreateObject(std::move(name));
}

// The request holds a handle, not a pointer, because the object may be gone before its turn. A
// delay of 2.5 asked for at time 10 is due at 12.5; at half time scale that takes 5 real seconds,
// and while paused it never comes due.
void Runtime::Destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({object.GetHandle(), {}, time_.time + delaySeconds});
  } else {
    pendingDestroys_.push_back({object.GetHandle(), {}, 0.0});
  }
}

void Runtime::Destroy(Component& component, float delaySeconds) {
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({{}, component.GetHandle(), time_.time + delaySeconds});
  } else {
    pendingDestroys_.push_back({{}, component.GetHandle(), 0.0});
  }
}

void Runtime::DontDestroyOnLoad(SceneObject& object) {
  scenes_->DontDestroyOnLoad(object);
}

void Runtime::RunDestroys() {
  std::erase_if(delayedDestroys_, [this](DestroyRequest& request) {
    if (!request.object && !request.component) {
      return true;
    }
    if (time_.time < request.due) {
      return false;
    }
    // Due requests join the end of the queue, behind the destroys asked for directly, and run in
    // the same rounds.
    pendingDestroys_.push_back(std::move(request));
    return true;
  });
  for (int round = 0; round < kMaxDestroyRounds && !pendingDestroys_.empty(); ++round) {
    // The batch is taken out first, since callbacks may queue more destroys while it is walked. If
    // destroying A asks for B, B goes in the next round of the same frame.
    auto batch = std::move(pendingDestroys_);
    pendingDestroys_.clear();
    for (const auto& request : batch) {
      // Resolved only now: an earlier request in the batch may already have destroyed this target,
      // as with a child listed after its parent.
      if (SceneObject* object = request.object.Get()) {
        DestroyNow(*object);
      } else if (Component* component = request.component.Get()) {
        DestroyNow(*component);
      }
    }
  }
  if (!pendingDestroys_.empty()) {
    Log().warn("{} destroys carried to the next frame: destroy callbacks keep destroying",
               pendingDestroys_.size());
  }
}

// The order matters. Marking the subtree as dying makes repeated calls return early and forces the
// refresh to see it as inactive. Destroy callbacks then run while the tree is still linked, and
// everything is marked dead before it is freed.
void Runtime::DestroyNow(SceneObject& object) {
  if (object.dying_) {
    return;
  }
  object.MarkDyingInSubtree();
  object.RefreshHierarchy();  // OnDisable, and routines stop
  object.RunDestroyCallbacksInSubtree();
  object.MarkDeadInSubtree();
  // Unlinked from its list first, then freed with its subtree when this function returns, so the
  // reference is invalid afterwards.
  std::unique_ptr<SceneObject> owned = object.TakeFromSiblings();
}

// The same steps for a single component. RemoveComponent frees it, so nothing may touch it after
// that call.
void Runtime::DestroyNow(Component& component) {
  if (component.Dying()) {
    return;
  }
  component.dying_ = true;
  component.Refresh();
  component.RunDestroyCallback();
  component.Kill();
  component.owner_->RemoveComponent(component);
}

void Destroy(SceneObject& object, float delaySeconds) {
  object.GetRuntime().Destroy(object, delaySeconds);
}

void Destroy(Component& component, float delaySeconds) {
  component.GetRuntime().Destroy(component, delaySeconds);
}

void DontDestroyOnLoad(SceneObject& object) {
  object.GetRuntime().DontDestroyOnLoad(object);
}

}  // namespace engine
