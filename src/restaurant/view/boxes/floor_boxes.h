#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "restaurant/view/floor_sound.h"

namespace engine {
class ColliderComponent;
class SceneObject;
class SpriteRenderer;
}  // namespace engine
class IStaff;
class InGameRestaurantDesk;
class InGameRestaurantSlot;
class InGameRestaurantStage;
struct BoxOpened;

// The boxes of what the player bought and has not opened yet: an extra desk or a group desk
// (opened by the stage upgrades), a machine copy (opened by the line's levels) and a cat (hired
// by the staff upgrades). A box stands over its place while it waits, with a pointing arrow on
// the first stages; one tap opens it (a copy's tap goes through its line), it sounds, the device
// vibrates, and the box pops open and fades away. The offer cat of event play takes taps here
// too, though it stands in no box.
class FloorBoxes : public engine::Component {
 public:
  // Stages below this one show the arrow over a waiting box.
  static constexpr int kArrowStageLimit = 3;
  static constexpr float kBoxSize = 1.1f;  // cells
  // A cat's box covers the cat (its model stands on its feet, its body about 1.3 cells tall,
  // its tail and hat out to the sides).
  static constexpr engine::Vec2 kCatBoxSize{1.45f, 1.45f};
  static constexpr float kCatBoxLift = 0.45f;
  // The pop and fade of an opening box.
  static constexpr float kOpenSeconds = 0.4f;
  static constexpr float kOpenScale = 1.35f;
  // In front of the line's taps and the tip jars, so a tap on a box always opens it.
  static constexpr int kDeskTapOrder = 13;
  static constexpr int kCatTapOrder = 14;

  void Build(InGameRestaurantStage& stage);

  // The box drawn for a desk, a copy or a cat (null before a boxed cat's first frame); active
  // while it waits or opens.
  engine::SceneObject* BoxOf(const InGameRestaurantDesk& desk) const;
  engine::SceneObject* BoxOf(const InGameRestaurantSlot& copy) const;
  engine::SceneObject* BoxOf(const IStaff& cat) const;
  // The tap area of the offer cat (null while none stands on the floor).
  engine::SceneObject* OfferTapOf(const IStaff& cat) const;

 protected:
  void LateUpdate(float deltaTime) override;

 private:
  struct Box {
    const void* owner = nullptr;
    engine::Handle<engine::SceneObject> object;
    engine::Handle<engine::SpriteRenderer> sprite;
    engine::Handle<engine::SceneObject> arrow;
    engine::Handle<engine::ColliderComponent> tap;
    bool opening = false;
  };

  Box MakeBox(const void* owner, engine::Vec3 at, engine::Vec2 size, engine::Vec3 lift, int order);
  void AddTap(Box& box, engine::Vec2 size, int order, std::function<void()> onTap);
  // Shows the box while it waits; an opening box plays on until it has faded.
  void Show(Box& box, bool waiting);
  void Open(Box& box);
  void OnOpened(const BoxOpened& opened);
  void SyncCats();
  Box* Find(std::vector<Box>& boxes, const void* owner);
  const Box* Find(const std::vector<Box>& boxes, const void* owner) const;

  engine::Handle<InGameRestaurantStage> stage_;
  bool arrows_ = false;
  float cell_ = 1.0f;
  std::vector<Box> desks_;
  std::vector<Box> copies_;
  std::vector<Box> cats_;
  std::vector<Box> offerTaps_;
  FloorSoundSpot sound_;
  engine::SubscriptionGroup watches_;
};
