#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/vector.h"

namespace engine {
class SceneObject;
class SpriteRenderer;
}  // namespace engine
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
  // A cat's clip while it leaves the floor for good (a helper or part-timer whose time is
  // over): it waves, shrinks and rises away over kHideSeconds, and only then is gone.
  static constexpr const char* kHide = "Hide";
  static constexpr float kHideSeconds = 0.8f;
  static constexpr float kHideRise = 0.5f;
  // A cat's clip as it comes out of its box: it waits unseen inside while boxed, then pops up
  // from kShowFrom of its size past its full size and settles, over kShowSeconds.
  static constexpr const char* kShow = "Show";
  static constexpr float kShowSeconds = 0.5f;
  static constexpr float kShowFrom = 0.3f;
  static constexpr float kShowOvershoot = 1.15f;

  // The model's name of the dish a cat carries, and of its critical mark.
  static constexpr const char* kFoodName = "Food";
  static constexpr const char* kCriticalName = "Critical";
  static constexpr int kNoDish = -1;

  struct Model {
    engine::Handle<engine::SceneObject> root;
    engine::Handle<SpriteAnimation> animation;
    engine::Handle<CostumeEquip> costume;
    // A cat's carried dish (hidden while it carries none) and the dish's critical mark.
    engine::Handle<engine::SpriteRenderer> food;
    engine::Handle<engine::SceneObject> critical;
    // What the model was built and dressed for, so a reused actor gets the right one.
    int staffType = 0;
    bool self = false;
    bool helper = false;
    int dishLine = kNoDish;
    // A guest's look (its drawing set), empty for the shared frames.
    std::string look;
    // A cat still in its box, and the time since it came out while its show plays (below 0:
    // no show playing).
    bool boxed = false;
    float showing = -1.0f;
  };

  // A cat model of the role (Config::StaffType) under parent: its frames, a piece per
  // costume of the costume table plus the role's bare look, and the dish at its hand.
  static Model BuildCat(engine::SceneObject& parent, int staffType);
  // Shows the dish the cat carries at its hand (the machine line's menu icon on the stage), or
  // hides it while it carries none.
  static void ShowCarriedDish(Model& model, const IStaff& cat, int stageIdx);
  // A guest model of the look ("Character_Customer_2"): its frames from the stage atlas.
  static Model BuildGuest(engine::SceneObject& parent, const std::string& look);
  // The look a guest was given; empty for a guest without one.
  static const std::string& LookOf(const ICustomer& guest);
  // The clip an actor's state calls for.
  static const char* ClipFor(const IStaff& cat);
  static const char* ClipFor(const ICustomer& guest);

  void Sync(InGameRestaurant& restaurant);

  // The share of a model's size while its show plays, t seconds after it came out.
  static float ShowScale(float t);

  // The model drawn for a cat; null before its first Sync.
  const Model* ModelOf(const IStaff& cat) const;
  // The cats' models kept: one per cat on the floor.
  std::size_t CatModelCount() const { return cats_.size(); }
  // Models of cats that left and still play their leave clip.
  std::size_t LeavingCount() const { return leaving_.size(); }

 protected:
  void Update(float deltaTime) override;

 private:
  struct Leaving {
    Model model;
    engine::Vec3 from;
    float elapsed = 0.0f;
  };

  Model& CatModel(IStaff& cat);
  // A cat gone from the floor: its model plays the leave clip before it goes.
  void StartLeaving(Model model);
  Model& GuestModel(const ICustomer& guest);
  static void PlayIfOther(Model& model, const char* clip);
  static void Face(Model& model, bool left);
  // Starts the show of a cat that has just come out of its box, and plays it on.
  static void StartShow(Model& model);
  static void PlayShow(Model& model, float deltaTime);

  std::unordered_map<const IStaff*, Model> cats_;
  std::unordered_map<const ICustomer*, Model> guests_;
  std::vector<Leaving> leaving_;
};
