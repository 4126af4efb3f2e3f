/*
 * Steps tweens through two lists. The factory methods put a new tween into pending_ and return a
 * reference, so a caller can still chain settings. Tick moves pending_ into active_, advances each
 * tween and only then erases the finished ones. Killing or adopting a tween never shrinks a list:
 * a kill leaves the object in its slot and Adopt leaves an empty slot, so loops that call out to
 * user code walk by index and test for null.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/tween/text_reveal.h"

namespace engine {

TweenManager::~TweenManager() {
  // Tweens may hold callbacks that reach back here; drop them before the lists go.
  pending_.clear();
  active_.clear();
}

// The reference is taken before the move and stays good as the vector grows, because the tween
// itself lives on the heap. It dangles once a Tick has swept the tween.
template <class T>
T& TweenManager::Emplace(std::unique_ptr<T> tween) {
  T& ref = *tween;
  pending_.push_back(std::move(tween));
  return ref;
}

FloatTween& TweenManager::To(std::function<float()> getter, std::function<void(float)> setter,
                             float end, float duration) {
  return Emplace(std::make_unique<FloatTween>(std::move(getter), std::move(setter), end, duration));
}

Vec2Tween& TweenManager::To(std::function<Vec2()> getter, std::function<void(Vec2)> setter,
                            Vec2 end, float duration) {
  return Emplace(std::make_unique<Vec2Tween>(std::move(getter), std::move(setter), end, duration));
}

Vec3Tween& TweenManager::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                            Vec3 end, float duration) {
  return Emplace(std::make_unique<Vec3Tween>(std::move(getter), std::move(setter), end, duration));
}

Tween& TweenManager::DelayedCall(float delay, std::function<void()> callback) {
  // The interval applies nothing; its completion callback is the whole effect.
  Tween& tween = Emplace(std::make_unique<IntervalTween>(delay));
  tween.OnComplete(std::move(callback));
  return tween;
}

Tween& TweenManager::TypeText(std::function<void(const std::string&)> setter, std::string text,
                              float duration, bool richText) {
  const auto visible = static_cast<float>(VisibleLength(text, richText));
  // The shown length only ever changes by whole characters; the setter hears each change once.
  auto shown = std::make_shared<std::ptrdiff_t>(-1);
  // Ease results outside 0..1 are replaced by the exact ends in ValueTween, so count stays within
  // 0..visible and the cast to size_t never sees a negative. The start of -1 lets the first count
  // of 0 through. After that 2.7 shows 2 characters, 2.9 is skipped and 3.0 shows 3.
  auto apply = [setter = std::move(setter), text = std::move(text), richText, shown](float count) {
    const auto whole = static_cast<std::ptrdiff_t>(std::floor(count));
    if (whole == *shown) {
      return;
    }
    *shown = whole;
    setter(RevealPrefix(text, static_cast<std::size_t>(whole), richText));
  };
  FloatTween& tween =
      Emplace(std::make_unique<FloatTween>(nullptr, std::move(apply), visible, duration));
  // There is no getter, so the start is given here and OnBegin leaves it alone.
  tween.From(0.0f);
  return tween;
}

Sequence& TweenManager::CreateSequence() {
  return Emplace(std::make_unique<Sequence>(*this));
}

// The tween must not be null, since Emplace dereferences it.
Tween& TweenManager::Add(std::unique_ptr<Tween> tween) {
  return Emplace(std::move(tween));
}

void TweenManager::Tick(float scaledDt, float unscaledDt) {
  for (auto& tween : pending_) {
    active_.push_back(std::move(tween));
  }
  // The moved-from slots must go before any callback runs, so that pending_ then holds new tweens
  // only.
  pending_.clear();
  // Tweens made by callbacks during this loop land in pending_, so the size is fixed here.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* tween = active_[i].get();
    if (tween == nullptr) {
      continue;  // handed to a sequence during this tick
    }
    tween->Advance(tween->GetTimeMode() == TimeMode::Scaled ? scaledDt : unscaledDt);
  }
  // Erasing waits until the loop is over, so indexes do not shift under it. pending_ is swept too,
  // as a waiting tween can be killed or adopted before its first step.
  const auto gone = [](const std::unique_ptr<Tween>& t) { return !t || !t->IsActive(); };
  std::erase_if(active_, gone);
  std::erase_if(pending_, gone);
}

std::unique_ptr<Tween> TweenManager::Adopt(Tween& tween) {
  for (auto* list : {&pending_, &active_}) {
    for (auto& slot : *list) {
      if (slot.get() == &tween) {
        // The slot stays (empty) so a Tick that is walking the list keeps its place.
        return std::move(slot);
      }
    }
  }
  return nullptr;
}

// Killed tweens stay in their slots until the next Tick, so the IsActive test keeps a second kill
// from counting them again.
template <class Fn>
std::size_t TweenManager::KillWhere(Fn&& match, bool complete) {
  std::size_t killed = 0;
  for (auto* list : {&active_, &pending_}) {
    // Tweens made by kill callbacks are not part of this kill.
    const std::size_t count = list->size();
    // A kill callback may add a tween and reallocate the list, which would break iterators but not
    // an index.
    for (std::size_t i = 0; i < count; ++i) {
      Tween* tween = (*list)[i].get();
      if (tween != nullptr && tween->IsActive() && match(*tween)) {
        tween->Kill(complete);
        ++killed;
      }
    }
  }
  return killed;
}

std::size_t TweenManager::KillById(std::string_view id, bool complete) {
  return KillWhere([id](const Tween& t) { return t.Id() == id; }, complete);
}

std::size_t TweenManager::KillByTarget(const void* target, bool complete) {
  // A null target would otherwise match tweens whose Target() is null.
  if (target == nullptr) {
    return 0;
  }
  return KillWhere([target](const Tween& t) { return t.Target() == target; }, complete);
}

void TweenManager::KillAll() {
  KillWhere([](const Tween&) { return true; }, false);
}

bool TweenManager::IsTweening(std::string_view id) const {
  for (const auto* list : {&active_, &pending_}) {
    for (const auto& tween : *list) {
      if (tween && tween->IsActive() && tween->Id() == id) {
        return true;
      }
    }
  }
  return false;
}

// Empty slots and killed tweens can linger between ticks, so the list sizes alone would count too
// many.
std::size_t TweenManager::ActiveCount() const {
  std::size_t count = 0;
  for (const auto* list : {&active_, &pending_}) {
    count += static_cast<std::size_t>(std::count_if(
        list->begin(), list->end(), [](const auto& t) { return t && t->IsActive(); }));
  }
  return count;
}

}  // namespace engine
