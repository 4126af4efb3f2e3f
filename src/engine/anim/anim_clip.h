#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/color.h"

namespace engine {

template <class T>
struct Keyframe {
  float time = 0.0f;
  T value{};
};

// The values a clip gives at one moment; a channel the clip does not animate stays empty, so
// whoever applies the pose leaves that property alone.
struct ClipPose {
  std::optional<Vec3> position;
  std::optional<Vec3> scale;
  std::optional<float> alpha;
  std::optional<Color> color;
  std::optional<bool> active;

  // Takes every channel that `over` sets (a later animator layer over an earlier one).
  void OverrideWith(const ClipPose& over);
};

// At its time in the clip, the animator calls the handler of that name with the argument.
struct AnimEvent {
  float time = 0.0f;
  std::string handler;
  std::string argument;
};

// Keyframed channels of one object over a length of time. Keys of a channel are kept in time
// order (Sort() restores it after editing); between keys values are interpolated linearly,
// except the active flag, which holds each key's value until the next key.
struct AnimClip {
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<Keyframe<Vec3>> position;
  std::vector<Keyframe<Vec3>> scale;
  std::vector<Keyframe<float>> alpha;
  std::vector<Keyframe<Color>> color;
  std::vector<Keyframe<bool>> active;
  std::vector<AnimEvent> events;

  // The time within the clip that a state playing for `time` seconds shows: wrapped for a
  // looping clip, held at the end otherwise.
  float ClipTime(float time) const;
  // The pose at a time of the clip itself (no wrapping): before the first key a channel has
  // its first key's value, after the last key its last.
  ClipPose Evaluate(float clipTime) const;
  void Sort();
};

}  // namespace engine
