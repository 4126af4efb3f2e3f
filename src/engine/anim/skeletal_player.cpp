/*
 * Keeps the clock of one skeleton animation and calls handlers on completion. SetAnimation picks
 * an animation, Update advances the time, and Completed runs the handlers. Handlers may switch or
 * clear the animation, which changes generation_, so loops that call them compare it and stop.
 */
#include "engine/anim/skeletal_player.h"

#include <algorithm>
#include <utility>

#include "engine/log/log.h"

namespace engine {
namespace {

// A frame longer than this many passes of a looping animation reports this many completions.
constexpr int kMaxCompletionsPerUpdate = 64;

}  // namespace

SkeletalPlayer::SkeletalPlayer(std::shared_ptr<const SkeletonData> data)
    : data_(data ? std::move(data) : std::make_shared<const SkeletonData>()) {}

bool SkeletalPlayer::SetAnimation(std::string_view name, bool loop) {
  const SkeletonAnimation* animation = data_->Find(name);
  if (animation == nullptr) {
    Log().warn("skeleton '{}': no animation '{}'", data_->name, name);
    return false;
  }
  // Points into data_, which the player's shared pointer keeps alive.
  current_ = animation;
  loop_ = loop;
  time_ = 0.0f;
  complete_ = false;
  ++generation_;
  return true;
}

void SkeletalPlayer::ClearAnimation() {
  current_ = nullptr;
  time_ = 0.0f;
  complete_ = false;
  ++generation_;
}

std::string_view SkeletalPlayer::CurrentAnimation() const {
  return current_ != nullptr ? std::string_view(current_->name) : std::string_view();
}

float SkeletalPlayer::Duration() const {
  return current_ != nullptr ? current_->duration : 0.0f;
}

void SkeletalPlayer::Update(float dt) {
  if (current_ == nullptr || complete_) {
    return;
  }
  const std::uint64_t generation = generation_;
  time_ += dt;
  const float duration = current_->duration;
  if (!loop_) {
    if (time_ >= duration) {
      time_ = duration;
      // Set before the handlers run, so they see a finished animation, and a SetAnimation they
      // make is not marked complete afterwards.
      complete_ = true;
      Completed();
    }
    return;
  }
  // A looping animation of zero length would never use up its time below, so it completes once per
  // update.
  if (duration <= 0.0f) {
    time_ = 0.0f;
    Completed();
    return;
  }
  // With duration 1, a time of 2.5 completes twice and leaves 0.5.
  for (int i = 0; i < kMaxCompletionsPerUpdate && time_ >= duration; ++i) {
    time_ -= duration;
    Completed();
    if (generation != generation_) {
      return;
    }
  }
  // Matters only when the cap ended the loop: the time still left over is dropped.
  time_ = std::min(time_, duration);
}

void SkeletalPlayer::Completed() {
  const std::uint64_t generation = generation_;
  // Copied because a handler may clear or replace current_.
  const std::string name = current_->name;
  // Handlers added meanwhile hear the next completion.
  const std::size_t count = handlers_.size();
  for (std::size_t i = 0; i < count && i < handlers_.size(); ++i) {
    // Copied because adding or removing handlers during the call can move or destroy the stored
    // one.
    const auto handler = handlers_[i].second;
    if (handler) {
      handler(name);
    }
    if (generation != generation_) {
      return;
    }
  }
}

SkeletalHandlerId SkeletalPlayer::OnComplete(std::function<void(const std::string&)> handler) {
  const SkeletalHandlerId id = nextHandler_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void SkeletalPlayer::RemoveCompleteHandler(SkeletalHandlerId id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

}  // namespace engine
