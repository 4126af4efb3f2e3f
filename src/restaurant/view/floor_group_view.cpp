#include "restaurant/view/floor_group_view.h"

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/collider_component.h"
#include "engine/scene/scene_tweens.h"
#include "engine/scene/sprite_renderer.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/customer_group.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_front.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/tip.h"
#include "restaurant/view/components/in_world_components.h"
#include "restaurant/view/visuals/stage_art.h"

namespace {

constexpr const char* kAtlas = "Floor";
// Riders are guests: drawn from the guests' frames, in the look each was given.
constexpr const char* kRiderAtlas = "Character";
constexpr const char* kRiderPose = "Idle_1";
// Over the furniture and under the walking guests: riders sit in their vehicle.
constexpr int kDeskOrder = 1;
constexpr int kVehicleOrder = 8;
constexpr int kRiderOrder = 9;
constexpr int kJarOrder = 12;
// A rider is a guest's drawing (64 × 80), smaller, in its seat.
constexpr engine::Vec2 kRiderSize{0.56f, 0.7f};
constexpr float kJarSize = 0.5f;
// The round group table (a square drawing) a little wider than its cell, as the other desks.
constexpr float kGroupDeskSize = 1.2f;
// A vehicle covers its seats and a little more, within its lane; its drawing is 36 × 144.
constexpr float kVehicleAspect = 36.0f / 144.0f;
constexpr float kVehiclePadding = 0.6f;
constexpr float kTableFadeSeconds = 1.0f;

void SetActiveIfChanged(engine::SpriteRenderer& sprite, bool active) {
  if (sprite.Owner().ActiveSelf() != active) {
    sprite.Owner().SetActive(active);
  }
}

void SetSpriteIfChanged(engine::SpriteRenderer& sprite, const char* name) {
  if (sprite.Sprite() != name) {
    sprite.SetSprite(std::string(name));
  }
}

}  // namespace

engine::SpriteRenderer& FloorGroupView::MakeSprite(const char* name, engine::Vec3 position,
                                                   engine::Vec2 size, int order) {
  engine::SceneObject& object = GetRuntime().CreateObject(name, &Owner());
  object.SetPosition(position);
  auto& sprite = object.AddComponent<engine::SpriteRenderer>(kAtlas, StageArt::Sprite(name), size);
  sprite.SetSortingOrder(order);
  return sprite;
}

void FloorGroupView::ShowLook(std::size_t rider, const std::string& look) {
  // A rider keeps its look for the whole ride; the frame is looked up only when it changes.
  if (riderLooks_[rider] == look) {
    return;
  }
  riderLooks_[rider] = look;
  riders_[rider]->SetSprite(StageArt::GuestFrame(look, kRiderPose));
}

void FloorGroupView::Build(InGameRestaurantStage& stage) {
  stage_ = &stage;
  const float cell = stage.Layout.cellSize;
  for (const auto& group : stage.CustomerGroupList) {
    groupDesks_.push_back(&MakeSprite("Desk_Group", group->Desk()->Position,
                                      {kGroupDeskSize * cell, kGroupDeskSize * cell}, kDeskOrder));
    // As long as its seats need, as wide as its drawing's proportions make that.
    const float length = static_cast<float>(group->CustomerCount()) * cell + kVehiclePadding;
    vehicles_.push_back(&MakeSprite("Group_Vehicle", group->position,
                                    {kVehicleAspect * length, length}, kVehicleOrder));
    for (int seat = 0; seat < group->CustomerCount(); ++seat) {
      engine::SceneObject& object = GetRuntime().CreateObject("Rider", &Owner());
      object.SetPosition(group->GetCustomerTrans(seat));
      auto& rider = object.AddComponent<engine::SpriteRenderer>(
          kRiderAtlas, StageArt::GuestFrame({}, kRiderPose), kRiderSize * cell);
      rider.SetSortingOrder(kRiderOrder);
      riders_.push_back(&rider);
    }
  }
  riderLooks_.assign(riders_.size(), std::string());
  const auto addJar = [this, cell](Tip& jar) {
    jars_.push_back(
        {&jar, &MakeSprite("Tip", jar.ValueTrans, {kJarSize * cell, kJarSize * cell}, kJarOrder)});
    // In front of the desk's own box; a hidden jar takes no tap.
    Tip* tapped = &jar;
    AddTapRelay(jars_.back().sprite->Owner(),
                engine::BoxShape{{}, {kJarSize * cell, kJarSize * cell}}, kJarOrder,
                [tapped](engine::Vec2) { tapped->OnClick(); });
  };
  for (const auto* list : {&stage.DeskList, &stage.SubDeskList}) {
    for (const auto& desk : *list) {
      for (const auto& tip : desk->tips) {
        addJar(*tip);
      }
    }
  }
  for (const auto& group : stage.CustomerGroupList) {
    for (const auto& tip : group->Desk()->tips) {
      addJar(*tip);
    }
  }
  if (InGameRestaurantFront* front = stage.GetFront(); front != nullptr && front->Tip) {
    addJar(*front->Tip);
  }
  LateUpdate(0.0f);
  built_ = true;
}

void FloorGroupView::LateUpdate(float deltaTime) {
  static_cast<void>(deltaTime);
  if (stage_ == nullptr) {
    return;
  }
  std::size_t rider = 0;
  for (std::size_t g = 0; g < stage_->CustomerGroupList.size(); ++g) {
    const CustomerGroup& group = *stage_->CustomerGroupList[g];
    // The table shows once open, fading in as its box opens (the floor's boxes draw the box).
    const bool open = group.Desk()->IsOpend();
    if (open && !groupDesks_[g]->Owner().ActiveSelf() && built_) {
      groupDesks_[g]->SetAlpha(0.0f);
      engine::DoFade(*groupDesks_[g], 1.0f, kTableFadeSeconds);
    }
    SetActiveIfChanged(*groupDesks_[g], open);
    const bool driving = group.state != CustomerGroup::State::Idle;
    SetActiveIfChanged(*vehicles_[g], driving);
    vehicles_[g]->Owner().SetPosition(group.position);
    for (int seat = 0; seat < group.CustomerCount(); ++seat, ++rider) {
      // A seat shows its rider, in the rider's own look, while the rider is on board.
      const Customer* onBoard = nullptr;
      for (const Customer* customer : group.Customers) {
        if (customer->DeskSeatNum == seat && (customer->IsState(ICustomer::State::WaitEnter) ||
                                              customer->IsState(ICustomer::State::WaitOut))) {
          onBoard = customer;
        }
      }
      SetActiveIfChanged(*riders_[rider], driving && onBoard != nullptr);
      if (onBoard != nullptr) {
        ShowLook(rider, onBoard->CharacterAddress);
      }
      riders_[rider]->Owner().SetPosition(group.GetCustomerTrans(seat) +
                                          engine::Vec3{0.0f, 0.0f, -0.1f});
    }
  }
  for (const Jar& jar : jars_) {
    SetActiveIfChanged(*jar.sprite, jar.tip->IsActive());
    SetSpriteIfChanged(*jar.sprite, jar.tip->isCritical ? "Tip_Critical" : "Tip");
  }
}
