#pragma once

#include <functional>
#include <utility>

#include "engine/math/vector.h"
#include "engine/tween/tween.h"

namespace engine {

// Moves one value from where it stands when the tween starts (or from an explicit start) to
// an end value, handing each step to a setter: a position, a scale, an alpha.
template <class T>
class ValueTween final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(T)>;

  ValueTween(Getter getter, Setter setter, T end, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

  // Starts from this value instead of asking the getter at the start.
  ValueTween& From(T start) {
    from_ = start;
    hasFrom_ = true;
    return *this;
  }

  const T& StartValue() const { return from_; }
  const T& EndValue() const { return end_; }

 protected:
  void OnBegin() override {
    if (!hasFrom_ && getter_) {
      from_ = getter_();
    }
  }

  void Apply(double localTime) override {
    if (!setter_) {
      return;
    }
    const double length = Duration();
    const auto progress = static_cast<float>(length > 0.0 ? localTime / length : 1.0);
    const float eased = EvaluateEase(GetEase(), progress);
    // The ends are handed over exactly, so a finished move lands on its target value.
    if (eased >= 1.0f) {
      setter_(end_);
    } else if (eased <= 0.0f) {
      setter_(from_);
    } else {
      setter_(Lerp(from_, end_, eased));
    }
  }

 private:
  static T Lerp(const T& a, const T& b, float t) {
    if constexpr (std::is_arithmetic_v<T>) {
      return a + (b - a) * t;
    } else {
      return T::Lerp(a, b, t);
    }
  }

  Getter getter_;
  Setter setter_;
  T from_{};
  T end_;
  bool hasFrom_ = false;
};

using FloatTween = ValueTween<float>;
using Vec2Tween = ValueTween<Vec2>;
using Vec3Tween = ValueTween<Vec3>;

// A tween that shows nothing: a timed wait, the body of a delayed call.
class IntervalTween final : public Tween {
 public:
  explicit IntervalTween(float duration) : Tween(duration) {}

 protected:
  void Apply(double /*localTime*/) override {}
};

}  // namespace engine
