/*
 * Turns the keyframed channels of a clip into a pose for one moment. The animator folds its
 * running time into the clip with ClipTime, samples with Evaluate, and merges layers with
 * OverrideWith. Sampling searches by time, so keys must be in time order, which Sort restores.
 */
#include "engine/anim/anim_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}
Vec3 Mix(Vec3 a, Vec3 b, float t) {
  return Vec3::Lerp(a, b, t);
}
Color Mix(Color a, Color b, float t) {
  return Color::Lerp(a, b, t);
}
bool Mix(bool a, bool /*b*/, float /*t*/) {
  return a;
}

template <class T>
std::optional<T> Sample(const std::vector<Keyframe<T>>& keys, float time) {
  if (keys.empty()) {
    return std::nullopt;
  }
  if (time <= keys.front().time) {
    return keys.front().value;
  }
  if (time >= keys.back().time) {
    return keys.back().value;
  }
  // Finds the first key later than the time. The two checks above put the time strictly between
  // the first and last key, so both neighbours exist. With keys at 1 s and 3 s, a time of 1.5
  // gives t = 0.25.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe<T>& k) { return t < k.time; });
  const auto previous = next - 1;
  const float span = next->time - previous->time;
  const float t = span > 0.0f ? (time - previous->time) / span : 1.0f;
  return Mix(previous->value, next->value, t);
}

template <class T>
void SortKeys(std::vector<Keyframe<T>>& keys) {
  // Stable, so keys that share a time keep their given order.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe<T>& a, const Keyframe<T>& b) { return a.time < b.time; });
}

template <class T>
void Take(std::optional<T>& into, const std::optional<T>& from) {
  if (from) {
    into = from;
  }
}

}  // namespace

void ClipPose::OverrideWith(const ClipPose& over) {
  Take(position, over.position);
  Take(scale, over.scale);
  Take(alpha, over.alpha);
  Take(color, over.color);
  Take(active, over.active);
}

float AnimClip::ClipTime(float time) const {
  if (length <= 0.0f) {
    return 0.0f;
  }
  if (loop) {
    // Keeps the sign of the time, so the next line lifts negatives: with length 2, -0.5 becomes
    // 1.5, while exactly 2 wraps to 0.
    const float wrapped = std::fmod(time, length);
    return wrapped < 0.0f ? wrapped + length : wrapped;
  }
  return std::clamp(time, 0.0f, length);
}

ClipPose AnimClip::Evaluate(float clipTime) const {
  ClipPose pose;
  pose.position = Sample(position, clipTime);
  pose.scale = Sample(scale, clipTime);
  pose.alpha = Sample(alpha, clipTime);
  pose.color = Sample(color, clipTime);
  pose.active = Sample(active, clipTime);
  return pose;
}

void AnimClip::Sort() {
  SortKeys(position);
  SortKeys(scale);
  SortKeys(alpha);
  SortKeys(color);
  SortKeys(active);
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
}

}  // namespace engine
