#include "engine/anim/sprite_flipbook.h"

#include <algorithm>
#include <cmath>

namespace engine {

double Flipbook::Duration() const {
  return fps > 0.0f && frameCount > 0 ? frameCount / static_cast<double>(fps) : 0.0;
}

int Flipbook::FrameAt(double seconds) const {
  if (frameCount <= 1 || fps <= 0.0f || seconds <= 0.0) {
    return 0;
  }
  // A small allowance keeps a time that lands on a frame boundary from rounding down a frame.
  const auto index = static_cast<long long>(std::floor(seconds * fps + 1e-9));
  if (loop) {
    return static_cast<int>(index % frameCount);
  }
  return static_cast<int>(std::min<long long>(index, frameCount - 1));
}

void FlipbookPlayer::SetBook(Flipbook book) {
  book_ = book;
  time_ = 0.0;
  frame_ = 0;
}

void FlipbookPlayer::Play() {
  playing_ = true;
  time_ = 0.0;
  frame_ = 0;
}

bool FlipbookPlayer::IsFinished() const {
  return !book_.loop && time_ >= book_.Duration();
}

bool FlipbookPlayer::Update(float dt) {
  if (!playing_) {
    return false;
  }
  time_ += dt;
  if (book_.loop && book_.Duration() > 0.0) {
    // Kept within one pass so a long run does not lose precision.
    time_ = std::fmod(time_, book_.Duration());
  }
  const int frame = book_.FrameAt(time_);
  const bool changed = frame != frame_;
  frame_ = frame;
  return changed;
}

}  // namespace engine
