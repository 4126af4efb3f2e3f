/*
 * Draws the boxes over desks, machine copies and cats that wait to be opened, and passes taps on
 * to what stands inside. Build makes the desk and copy boxes once, while SyncCats adds and removes
 * cat boxes as the staff list changes. Each LateUpdate reads the waiting state from the owners and
 * shows or hides the boxes to match. A tap does not open a box directly: it calls the owner, and
 * the pop starts only when a BoxOpened event reaches OnOpened. From then until the fade ends, the
 * opening flag keeps the frame updates off the box.
 */
#include "restaurant/view/boxes/floor_boxes.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/project_utility_rewards.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/scene_tweens.h"
#include "engine/scene/sprite_renderer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_slot.h"
#include "restaurant/floor/in_game_restaurant_slot_group.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"

namespace {

constexpr const char* kAtlas = "Floor";
constexpr const char* kBoxSprite = "Box";
constexpr const char* kArrowSprite = "Machine_Navi_Arrow";
// Over the furniture it stands on; a cat's box over the cat.
constexpr int kFurnitureBoxOrder = 3;
constexpr int kCatBoxOrder = 12;
// Above both box orders, 3 and 12, so the arrow is drawn over either kind of box.
constexpr int kArrowOrder = 16;
constexpr float kArrowSize = 0.7f;
// The arrow hangs over the box and bobs, pointing down at it.
constexpr float kArrowAbove = 0.95f;
constexpr float kArrowBob = 0.15f;
constexpr float kArrowBobSeconds = 0.45f;
// The offer cat's tap area covers its model.
constexpr engine::Vec2 kOfferTapSize{1.1f, 1.4f};

void SetActiveIfChanged(engine::SceneObject& object, bool active) {
  if (object.ActiveSelf() != active) {
    object.SetActive(active);
  }
}

}  // namespace

FloorBoxes::Box FloorBoxes::MakeBox(const void* owner, engine::Vec3 at, engine::Vec2 size,
                                    engine::Vec3 lift, int order) {
  engine::SceneObject& object = GetRuntime().CreateObject(kBoxSprite, &Owner());
  object.SetPosition(at + lift);
  auto& sprite = object.AddComponent<engine::SpriteRenderer>(kAtlas, kBoxSprite, size * cell_);
  sprite.SetSortingOrder(order);
  Box box;
  box.owner = owner;
  box.object = object.GetHandle();
  box.sprite = engine::Handle<engine::SpriteRenderer>(&sprite);
  if (arrows_) {
    engine::SceneObject& arrow = object.CreateChild("Arrow");
    // Scales with the box: in cells of 1, the arrow hangs 1.045 above the middle of a 1.1 desk box
    // and about 1.378 above that of a 1.45 cat box.
    arrow.SetLocalPosition({0.0f, kArrowAbove * size.y * cell_, 0.0f});
    auto& arrowSprite = arrow.AddComponent<engine::SpriteRenderer>(
        kAtlas, kArrowSprite, engine::Vec2{kArrowSize, kArrowSize} * cell_);
    arrowSprite.SetSortingOrder(kArrowOrder);
    box.arrow = arrow.GetHandle();
    // The box stays where it was made (a boxed cat does not walk), so the bob is in the world.
    const engine::Vec3 rest = arrow.Position();
    engine::DoMove(arrow, rest + engine::Vec3{0.0f, kArrowBob * cell_, 0.0f}, kArrowBobSeconds)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetEase(engine::Ease::InOutQuad);
  }
  object.SetActive(false);
  return box;
}

// The box's object must be alive, as it is used without a null check; callers add the tap right
// after making the object.
void FloorBoxes::AddTap(Box& box, engine::Vec2 size, int order, std::function<void()> onTap) {
  engine::SceneObject* object = box.object.Get();
  auto& tap = object->AddComponent<engine::ColliderComponent>(engine::BoxShape{{}, size * cell_});
  tap.SetOrder(order);
  tap.SetOnClick([tapped = std::move(onTap)](const std::string&, engine::Vec2) { tapped(); });
  box.tap = engine::Handle<engine::ColliderComponent>(&tap);
}

void FloorBoxes::Build(InGameRestaurantStage& stage) {
  stage_ = engine::Handle<InGameRestaurantStage>(&stage);
  cell_ = stage.Layout.cellSize;
  // Stage 2 still gets arrows, stage 3 does not. The choice is made once per Build and also holds
  // for cat boxes made later.
  arrows_ = stage.StageIdx < kArrowStageLimit;
  const engine::Vec2 deskBox{kBoxSize, kBoxSize};
  const auto addDesk = [this, deskBox](InGameRestaurantDesk& desk) {
    desks_.push_back(MakeBox(&desk, desk.Position, deskBox, {}, kFurnitureBoxOrder));
    // The tap keeps a bare pointer, so the desk has to live as long as its box can be tapped.
    InGameRestaurantDesk* tapped = &desk;
    AddTap(desks_.back(), deskBox, kDeskTapOrder, [tapped] { tapped->onClick(); });
  };
  for (const auto& desk : stage.SubDeskList) {
    addDesk(*desk);
  }
  for (const auto& group : stage.CustomerGroupList) {
    addDesk(*group->Desk());
  }
  // A copy's box takes no tap of its own: the line's tap opens all its waiting boxes at once.
  for (const auto& line : stage.SlotList) {
    for (const auto& copy : line->Slots) {
      copies_.push_back(MakeBox(copy.get(), copy->Position, deskBox, {}, kFurnitureBoxOrder));
    }
  }
  watches_.Clear();
  watches_.Add(
      stage.Events().Watch<BoxOpened>([this](const BoxOpened& opened) { OnOpened(opened); }));
  // Boxes are made inactive; this first pass shows the waiting ones without a wait for the next
  // frame.
  LateUpdate(0.0f);
}

void FloorBoxes::Show(Box& box, bool waiting) {
  engine::SceneObject* object = box.object.Get();
  if (object == nullptr) {
    return;
  }
  // Without this return, an owner that has stopped waiting would hide its box in the middle of the
  // fade.
  if (box.opening) {
    return;
  }
  SetActiveIfChanged(*object, waiting);
  // Open switches the tap off; this is where it comes back on if the owner waits again.
  if (engine::ColliderComponent* tap = box.tap.Get(); tap != nullptr && tap->Enabled() != waiting) {
    tap->SetEnabled(waiting);
  }
}

void FloorBoxes::Open(Box& box) {
  engine::SceneObject* object = box.object.Get();
  engine::SpriteRenderer* sprite = box.sprite.Get();
  // A second event during the pop is ignored. Otherwise rest would be read from a half-swollen
  // box, which would then come back too large.
  if (object == nullptr || sprite == nullptr || box.opening) {
    return;
  }
  box.opening = true;
  // Show may already have hidden the box because its owner stopped waiting, so it is switched on
  // again for the pop to be seen.
  object->SetActive(true);
  if (engine::ColliderComponent* tap = box.tap.Get()) {
    tap->SetEnabled(false);
  }
  if (engine::SceneObject* arrow = box.arrow.Get()) {
    arrow->SetActive(false);
  }
  // The lid pops: the box swells and fades, then goes, ready to wait again at full size.
  const engine::Vec3 rest = object->LocalScale();
  engine::DoScale(*object, rest * kOpenScale, kOpenSeconds).SetEase(engine::Ease::OutQuad);
  const engine::Handle<FloorBoxes> self(this);
  // The callback looks the box up by owner instead of keeping a reference, because the vectors can
  // grow or lose entries while the fade runs.
  const void* owner = box.owner;
  engine::DoFade(*sprite, 0.0f, kOpenSeconds)
      .SetEase(engine::Ease::InQuad)
      .OnComplete([self, owner, rest] {
        FloorBoxes* boxes = self.Get();
        if (boxes == nullptr) {
          return;
        }
        for (auto* list : {&boxes->desks_, &boxes->copies_, &boxes->cats_}) {
          Box* done = boxes->Find(*list, owner);
          // An owner sits in one list, so the others find nothing. If a cat left during the fade,
          // no list has it and there is nothing to restore.
          if (done == nullptr) {
            continue;
          }
          done->opening = false;
          if (engine::SceneObject* gone = done->object.Get()) {
            gone->SetLocalScale(rest);
            gone->SetActive(false);
            // Its parent is inactive now, so the arrow stays unseen until the box is shown again.
            if (engine::SceneObject* arrow = done->arrow.Get()) {
              arrow->SetActive(true);
            }
          }
          if (engine::SpriteRenderer* faded = done->sprite.Get()) {
            faded->SetAlpha(1.0f);
          }
        }
      });
}

void FloorBoxes::OnOpened(const BoxOpened& opened) {
  InGameRestaurantStage* stage = stage_.Get();
  if (stage == nullptr) {
    return;
  }
  sound_.Play("effect_boxopen", stage, opened.at);
  ProjectUtility::Vibrate();
  if (opened.desk != nullptr) {
    if (Box* box = Find(desks_, opened.desk)) {
      Open(*box);
    }
  }
  if (opened.cat != nullptr) {
    if (Box* box = Find(cats_, opened.cat)) {
      Open(*box);
    }
  }
  if (opened.line != nullptr) {
    // The copies have already left their boxes: every box of the line still shown opens.
    for (const auto& copy : opened.line->Slots) {
      Box* box = Find(copies_, copy.get());
      engine::SceneObject* object = box == nullptr ? nullptr : box->object.Get();
      // Boxes of copies opened earlier are inactive and do not pop again.
      if (object != nullptr && object->ActiveSelf()) {
        Open(*box);
      }
    }
  }
}

// Keeps the boxes and taps in step with the staff list. An offer cat gets only a tap area that
// follows it, any other cat gets a box the first time it is seen boxed, and entries whose cat has
// gone are removed at the end.
void FloorBoxes::SyncCats() {
  InGameRestaurantStage* stage = stage_.Get();
  InGameRestaurant* restaurant = stage == nullptr ? nullptr : stage->Restaurant();
  if (restaurant == nullptr) {
    return;
  }
  for (IStaff* cat : restaurant->activeWaiter) {
    if (cat->IsOfferCat()) {
      Box* tap = Find(offerTaps_, cat);
      if (tap == nullptr) {
        engine::SceneObject& object = GetRuntime().CreateObject("OfferCatTap", &Owner());
        // Has no sprite or arrow and is not passed to Show; whether it is active follows the cat's
        // Visible flag instead.
        Box made;
        made.owner = cat;
        made.object = object.GetHandle();
        offerTaps_.push_back(made);
        // Taken after push_back, which may move the entries. The pointer is good for this cat
        // only, as the next one can grow the vector again.
        tap = &offerTaps_.back();
        IStaff* tapped = cat;
        const engine::Handle<FloorBoxes> self(this);
        // The handle covers only this component. The cat is a bare pointer that relies on the
        // sweep below to destroy the tap object once the cat leaves.
        AddTap(*tap, kOfferTapSize, kCatTapOrder, [self, tapped] {
          if (self.Get() != nullptr) {
            tapped->OnClick();
          }
        });
      }
      if (engine::SceneObject* object = tap->object.Get()) {
        object->SetPosition(cat->position + engine::Vec3{0.0f, kCatBoxLift * cell_, 0.0f});
        SetActiveIfChanged(*object, cat->Visible);
      }
      continue;
    }
    Box* box = Find(cats_, cat);
    if (box == nullptr) {
      // A cat that was never boxed gets no entry. Once made, a box stays in the list, hidden after
      // opening, for as long as the cat is on the floor.
      if (!cat->IsBoxed()) {
        continue;
      }
      cats_.push_back(MakeBox(cat, cat->position, kCatBoxSize, {0.0f, kCatBoxLift * cell_, 0.0f},
                              kCatBoxOrder));
      box = &cats_.back();
      IStaff* tapped = cat;
      const engine::Handle<FloorBoxes> self(this);
      AddTap(*box, kCatBoxSize, kCatTapOrder, [self, tapped] {
        if (self.Get() != nullptr) {
          tapped->OnClick();
        }
      });
    }
    // A box that is popping stays where it was opened, even if the cat walks off.
    if (engine::SceneObject* object = box->object.Get(); object != nullptr && !box->opening) {
      object->SetPosition(cat->position + engine::Vec3{0.0f, kCatBoxLift * cell_, 0.0f});
    }
    Show(*box, cat->IsBoxed());
  }
  // A cat that left the floor takes its box and tap away; a cat made later may reuse its address.
  const auto sweep = [this, restaurant](std::vector<Box>& boxes) {
    for (auto it = boxes.begin(); it != boxes.end();) {
      const auto& staff = restaurant->activeWaiter;
      // Only the address is compared; the owner is not dereferenced, since that cat may already be
      // destroyed.
      if (std::find(staff.begin(), staff.end(), it->owner) != staff.end()) {
        ++it;
        continue;
      }
      if (engine::SceneObject* object = it->object.Get()) {
        GetRuntime().Destroy(*object);
      }
      // erase returns the entry after the removed one, so the loop moves on only when an entry is
      // kept.
      it = boxes.erase(it);
    }
  };
  sweep(cats_);
  sweep(offerTaps_);
}

void FloorBoxes::LateUpdate(float deltaTime) {
  static_cast<void>(deltaTime);
  InGameRestaurantStage* stage = stage_.Get();
  // Checked before the loops because the owners are bare pointers to the stage's desks and copies,
  // which must not be read once the stage is gone.
  if (stage == nullptr) {
    return;
  }
  for (Box& box : desks_) {
    // The cast relies on Build putting only desks into desks_; in the same way copies_ holds only
    // slots.
    Show(box, static_cast<const InGameRestaurantDesk*>(box.owner)->isWaitOpend());
  }
  for (Box& box : copies_) {
    Show(box, static_cast<const InGameRestaurantSlot*>(box.owner)->isWaitOpen());
  }
  SyncCats();
}

// Matches by address and gives null when there is no entry. The result points into the vector, so
// it must not be kept past a push_back or erase.
FloorBoxes::Box* FloorBoxes::Find(std::vector<Box>& boxes, const void* owner) {
  const auto found =
      std::find_if(boxes.begin(), boxes.end(), [owner](const Box& b) { return b.owner == owner; });
  return found == boxes.end() ? nullptr : &*found;
}

const FloorBoxes::Box* FloorBoxes::Find(const std::vector<Box>& boxes, const void* owner) const {
  const auto found =
      std::find_if(boxes.begin(), boxes.end(), [owner](const Box& b) { return b.owner == owner; });
  return found == boxes.end() ? nullptr : &*found;
}

engine::SceneObject* FloorBoxes::BoxOf(const InGameRestaurantDesk& desk) const {
  const Box* box = Find(desks_, &desk);
  return box == nullptr ? nullptr : box->object.Get();
}

engine::SceneObject* FloorBoxes::BoxOf(const InGameRestaurantSlot& copy) const {
  const Box* box = Find(copies_, &copy);
  return box == nullptr ? nullptr : box->object.Get();
}

engine::SceneObject* FloorBoxes::BoxOf(const IStaff& cat) const {
  const Box* box = Find(cats_, &cat);
  return box == nullptr ? nullptr : box->object.Get();
}

// Searches offerTaps_, because SyncCats makes no cats_ entry for an offer cat and BoxOf would not
// find its tap area.
engine::SceneObject* FloorBoxes::OfferTapOf(const IStaff& cat) const {
  const Box* box = Find(offerTaps_, &cat);
  return box == nullptr ? nullptr : box->object.Get();
}
