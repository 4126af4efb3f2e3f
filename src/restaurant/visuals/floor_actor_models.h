#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}
class CostumeEquip;
class ICustomer;
class IStaff;
class InGameRestaurant;
class SpriteAnimation;

// The animated models of the floor's actors: a cat per staff member (role frames, with the
// costume pieces of its model) and a guest per customer, moved to their actors after each step
// and playing the clip that fits what the actor does.
class FloorActorModels : public engine::Component {
 public:
  // The clips of the models.
  static constexpr const char* kIdle = "Idle_1";
  static constexpr const char* kWalk = "Walk";
  static constexpr const char* kCook = "Cook";
  static constexpr const char* kServe = "Serve";
  // A guest's clips while a bubble shows what it waits for, and when it leaves happy.
  static constexpr const char* kWaitOrder = "WaitOrder";
  static constexpr const char* kWaitFood = "WaitFood";
  static constexpr const char* kLeave = "Leave";

  struct Model {
    engine::Handle<engine::SceneObject> root;
    engine::Handle<SpriteAnimation> animation;
    engine::Handle<CostumeEquip> costume;
  };

  // A cat model of the role (Config::StaffType) under parent: its frames, and a piece per
  // costume of the costume table plus the role's bare look.
  static Model BuildCat(engine::SceneObject& parent, int staffType);
  static Model BuildGuest(engine::SceneObject& parent);
  // The clip an actor's state calls for.
  static const char* ClipFor(const IStaff& cat);
  static const char* ClipFor(const ICustomer& guest);

  void Sync(InGameRestaurant& restaurant);

 private:
  Model& CatModel(IStaff& cat);
  Model& GuestModel(const ICustomer& guest);
  static void PlayIfOther(Model& model, const char* clip);
  static void Face(Model& model, bool left);

  std::unordered_map<const IStaff*, Model> cats_;
  std::unordered_map<const ICustomer*, Model> guests_;
};
