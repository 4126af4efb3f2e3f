/*
 * Turns the frame index of a flipbook player into a sprite name on the target renderer. The player
 * only counts frames; the names stay here, so both must be given the same list length.
 */
#include "engine/scene/flipbook_component.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.h"
#include "engine/scene/sprite_renderer.h"

namespace engine {
namespace {

Flipbook BookFor(std::size_t frameCount, float fps, bool loop) {
  Flipbook book;
  // The player gets at least one frame: an empty list gives a count of 1, and showing frame 0 is
  // then refused by the range check.
  book.frameCount = std::max(1, static_cast<int>(frameCount));
  book.fps = fps;
  book.loop = loop;
  return book;
}

}  // namespace

FlipbookComponent::FlipbookComponent(std::vector<std::string> frames, float fps, bool loop)
    : frames_(std::move(frames)), player_(BookFor(frames_.size(), fps, loop)) {}

void FlipbookComponent::SetFrames(std::vector<std::string> frames) {
  frames_ = std::move(frames);
  // Rate and looping carry over from the old book.
  Flipbook book = player_.Book();
  player_.SetBook(BookFor(frames_.size(), book.fps, book.loop));
}

void FlipbookComponent::SetTarget(SpriteRenderer* target) {
  target_ = Handle<SpriteRenderer>(target);
  // Setting null counts too, and keeps creation from looking up a renderer on the object.
  targetSet_ = true;
}

SpriteRenderer* FlipbookComponent::Target() const {
  return target_.Get();
}

void FlipbookComponent::OnCreate() {
  if (!targetSet_) {
    target_ = Handle<SpriteRenderer>(Owner().GetComponent<SpriteRenderer>());
  }
}

void FlipbookComponent::OnEnable() {
  if (playOnEnable_) {
    Play();
  }
}

void FlipbookComponent::Play() {
  player_.Play();
  Show(0);
}

void FlipbookComponent::Update(float deltaTime) {
  if (player_.Update(deltaTime)) {
    Show(player_.Frame());
  }
}

void FlipbookComponent::Show(int frame) {
  SpriteRenderer* target = target_.Get();
  if (target == nullptr || frame < 0 || static_cast<std::size_t>(frame) >= frames_.size()) {
    return;
  }
  target->SetSprite(frames_[static_cast<std::size_t>(frame)]);
}

}  // namespace engine
