#include "restaurant/view/visuals/floor_actor_models.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/scene/sprite_renderer.h"
#include "masterdata/costume_tables.h"
#include "masterdata/tables.h"
#include "restaurant/floor/customer.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor/staff/staff_cashier.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "restaurant/view/visuals/dish_sprite.h"
#include "restaurant/view/visuals/sprite_animation.h"
#include "restaurant/view/visuals/stage_art.h"

namespace {

constexpr const char* kAtlas = "Character";
// Actors draw over the floor's furniture; a model's pieces draw over its body by tree order.
constexpr int kActorOrder = 10;
// The frames are 64 × 80 drawings; the pivot sits in the belly, so the feet stand a little
// below the cell centre the actor walks through.
constexpr engine::Vec2 kBodySize{0.8f, 1.0f};
// Actors stand taller than the cell they walk through, so faces, clothes and dishes read at a
// glance on a phone's screen; the whole model grows, its pieces with it.
constexpr float kModelScale = 1.3f;
constexpr engine::Vec2 kBodyPivot{0.5f, 0.2f};
// A costume's grade from which its revolution drawing replaces the basic one (Legendary).
constexpr const char* kRevolutionGrade = "7";

struct Frame {
  std::string sprite;
  float seconds;
};

struct ClipSpec {
  const char* name;
  std::vector<Frame> frames;
};

// The drawing of a pose's frame: "<Actor>_<Pose>_<n>", as the stage draws it (a region may have
// its own cats, as it has its own desks).
std::string Pose(const std::string& actor, const char* pose, int number) {
  return StageArt::Sprite(actor + "_" + pose + "_" + std::to_string(number));
}

std::vector<ClipSpec> CatClips(const std::string& actor) {
  return {
      {FloorActorModels::kIdle, {{Pose(actor, "Idle", 1), 0.6f}, {Pose(actor, "Idle", 2), 0.6f}}},
      {SpriteAnimation::kIdle2,
       {{Pose(actor, "Idle", 2), 0.2f},
        {Pose(actor, "Idle", 3), 0.15f},
        {Pose(actor, "Idle", 2), 0.3f}}},
      {FloorActorModels::kWalk,
       {{Pose(actor, "Walk", 1), 0.12f},
        {Pose(actor, "Walk", 2), 0.12f},
        {Pose(actor, "Walk", 3), 0.12f},
        {Pose(actor, "Walk", 4), 0.12f}}},
      {FloorActorModels::kCook, {{Pose(actor, "Cook", 1), 0.2f}, {Pose(actor, "Cook", 2), 0.2f}}},
      {FloorActorModels::kServe,
       {{Pose(actor, "Serve", 1), 0.15f}, {Pose(actor, "Serve", 2), 0.15f}}},
      // A goodbye wave, held while the cat shrinks away.
      {FloorActorModels::kHide, {{Pose(actor, "Idle", 3), 0.3f}, {Pose(actor, "Idle", 2), 0.3f}}},
      // Out of the box: a stretch and a blink while it pops up to its size.
      {FloorActorModels::kShow,
       {{Pose(actor, "Idle", 3), 0.2f},
        {Pose(actor, "Idle", 2), 0.15f},
        {Pose(actor, "Idle", 1), 0.15f}}},
  };
}

// A guest's clips, from its look's frames (the shared guest frames where the stage has none).
std::vector<ClipSpec> GuestClips(const std::string& look) {
  const auto frame = [&look](const char* pose, int number = 0) {
    return StageArt::GuestFrame(
        look, number == 0 ? std::string(pose) : std::string(pose) + "_" + std::to_string(number));
  };
  return {
      {FloorActorModels::kIdle, {{frame("Idle", 1), 1.2f}, {frame("Idle", 2), 0.4f}}},
      {SpriteAnimation::kIdle2, {{frame("Idle", 2), 0.5f}, {frame("Idle", 1), 0.5f}}},
      {FloorActorModels::kWalk,
       {{frame("Walk", 1), 0.14f},
        {frame("Walk", 2), 0.14f},
        {frame("Walk", 3), 0.14f},
        {frame("Walk", 2), 0.14f}}},
      {FloorActorModels::kWaitOrder, {{frame("WaitOrder"), 1.0f}}},
      {FloorActorModels::kWaitFood, {{frame("WaitFood"), 1.0f}}},
      {FloorActorModels::kLeave, {{frame("Out"), 1.0f}}},
  };
}

// Where a piece is drawn on the cat: its size and its quad's pivot, both in the body's units
// with the body's pivot as origin (so every piece stands at the model's own position).
struct PiecePlace {
  engine::Vec2 size;
  engine::Vec2 pivot;
};

// Hats sit between the ears, so the ears still show.
constexpr PiecePlace kChefHat{{0.34f, 0.3f}, {0.5f, -1.95f}};
constexpr PiecePlace kCashierCap{{0.36f, 0.225f}, {0.5f, -2.6f}};
constexpr PiecePlace kChefCoat{{0.5f, 0.3125f}, {0.5f, 0.32f}};
constexpr PiecePlace kCashierApron{{0.46f, 0.316f}, {0.5f, 0.32f}};
// A worn costume is drawn in the frames' own 64 × 80 box, so it lies exactly over the cat.
constexpr PiecePlace kWorn{kBodySize, kBodyPivot};
// The carried dish is held out in the front paw, beside the face, so the face still shows and
// the value label over the head leaves it clear; its critical mark sparkles at the dish's upper
// corner.
constexpr PiecePlace kCarriedDish{{0.4f, 0.4f}, {-0.375f, -0.375f}};
constexpr PiecePlace kCarriedCritical{{0.16f, 0.16f}, {-2.94f, -2.94f}};
constexpr const char* kCriticalSprite = "Effect_Sparkle";

// The piece a cat wears for a costume: the costume icons show a whole cat, so the floor uses the
// piece alone, drawn from the same geometry.
std::string WornSprite(int costumeIdx, bool revolution) {
  return "CatWear_" + std::to_string(costumeIdx) + (revolution ? "_Revolution" : "");
}

engine::SpriteRenderer& AddQuad(engine::SceneObject& object, const std::string& sprite,
                                const PiecePlace& place) {
  auto& renderer = object.AddComponent<engine::SpriteRenderer>(kAtlas, sprite, place.size);
  renderer.SetPivot(place.pivot);
  renderer.SetSortingOrder(kActorOrder);
  return renderer;
}

void AddPiece(engine::SceneObject& model, const std::string& idx, const std::string& grade,
              const std::string& sprite, const PiecePlace& place) {
  engine::SceneObject& piece = model.CreateChild("Costume_" + idx + "_" + grade);
  piece.AddComponent<CostumeSet>(idx, grade);
  if (sprite.empty()) {
    return;  // a bare part with nothing drawn over the cat
  }
  AddQuad(piece, StageArt::Sprite(sprite), place);
}

SpriteAnimation& AddAnimation(engine::SceneObject& model, const std::vector<ClipSpec>& clips) {
  auto& renderer = model.AddComponent<engine::SpriteRenderer>(
      kAtlas, clips.front().frames.front().sprite, kBodySize);
  renderer.SetPivot(kBodyPivot);
  renderer.SetSortingOrder(kActorOrder);
  auto& animation = model.AddComponent<SpriteAnimation>();
  animation.srenderer = engine::Handle<engine::SpriteRenderer>(&renderer);
  animation.OnAwakePlayAniName = FloorActorModels::kIdle;
  for (const ClipSpec& spec : clips) {
    SpriteAnimation::AnimationInfo clip;
    clip.aniName = spec.name;
    for (const Frame& frame : spec.frames) {
      SpriteAnimation::AniSpriteInfo info;
      info.frameTime = frame.seconds;
      info.sprite.ref = {kAtlas, frame.sprite};
      clip.list.push_back(std::move(info));
    }
    animation.infos.push_back(std::move(clip));
  }
  return animation;
}

bool IsMoving(const ICustomer& guest) {
  return guest.state == ICustomer::State::Enter || guest.state == ICustomer::State::Out;
}

}  // namespace

FloorActorModels::Model FloorActorModels::BuildCat(engine::SceneObject& parent, int staffType) {
  const bool chef = staffType == static_cast<int>(Config::StaffType::Chef);
  const std::string role = chef ? "Chef" : "Cashier";
  engine::SceneObject& model = parent.GetRuntime().CreateObject("Cat_" + role, &parent);
  // Built inactive, so its components start with their clips and pieces in place.
  model.SetActive(false);
  model.SetLocalScale({kModelScale, kModelScale, 1.0f});
  SpriteAnimation& animation = AddAnimation(model, CatClips("Cat_" + role));
  // The bare look: each role's own hat and clothes; the bare hand holds nothing.
  AddPiece(model, "1", CostumeSet::kAllGrades, "CatPart_" + role + "_Hair",
           chef ? kChefHat : kCashierCap);
  AddPiece(model, "2", CostumeSet::kAllGrades, "CatPart_" + role + "_Body",
           chef ? kChefCoat : kCashierApron);
  AddPiece(model, "3", CostumeSet::kAllGrades, "", {});
  const Varnholt::Tables* tables = FloorData::Tables();
  if (const auto* info = tables == nullptr ? nullptr : tables->GetTable<Varnholt::CostumeInfo>()) {
    for (const Varnholt::CostumeInfoData& row : info->DataList()) {
      const std::string idx = std::to_string(row.idx());
      AddPiece(model, idx, CostumeSet::kAllGrades, WornSprite(row.idx(), false), kWorn);
      AddPiece(model, idx, kRevolutionGrade, WornSprite(row.idx(), true), kWorn);
    }
  }
  auto& costume = model.AddComponent<CostumeEquip>();
  // Last in the tree, so the dish lies over the paws and whatever they wear.
  engine::SceneObject& food = model.CreateChild(kFoodName);
  engine::SpriteRenderer& dish = AddQuad(food, std::string(), kCarriedDish);
  engine::SceneObject& critical = food.CreateChild(kCriticalName);
  AddQuad(critical, StageArt::Sprite(kCriticalSprite), kCarriedCritical);
  critical.SetActive(false);
  food.SetActive(false);
  model.SetActive(true);
  Model built;
  built.root = model.GetHandle();
  built.animation = engine::Handle<SpriteAnimation>(&animation);
  built.costume = engine::Handle<CostumeEquip>(&costume);
  built.food = engine::Handle<engine::SpriteRenderer>(&dish);
  built.critical = critical.GetHandle();
  built.staffType = staffType;
  return built;
}

void FloorActorModels::ShowCarriedDish(Model& model, const IStaff& cat, int stageIdx) {
  engine::SpriteRenderer* dish = model.food.Get();
  if (dish == nullptr) {
    return;
  }
  const int line = cat.FoodInfo ? cat.FoodInfo->itemIdx : kNoDish;
  if (line != model.dishLine) {
    model.dishLine = line;
    // A line the tables do not know draws nothing rather than a wrong dish.
    dish->SetSprite(line == kNoDish ? std::string() : DishSprite(stageIdx, line));
  }
  const bool carried = line != kNoDish && !dish->Sprite().empty();
  if (dish->Owner().ActiveSelf() != carried) {
    dish->Owner().SetActive(carried);
  }
  const bool critical = carried && cat.FoodInfo->isCritical;
  if (engine::SceneObject* mark = model.critical.Get();
      mark != nullptr && mark->ActiveSelf() != critical) {
    mark->SetActive(critical);
  }
}

FloorActorModels::Model FloorActorModels::BuildGuest(engine::SceneObject& parent,
                                                     const std::string& look) {
  engine::SceneObject& model = parent.GetRuntime().CreateObject("Guest", &parent);
  model.SetActive(false);
  model.SetLocalScale({kModelScale, kModelScale, 1.0f});
  SpriteAnimation& animation = AddAnimation(model, GuestClips(look));
  auto& anchors = model.AddComponent<CharacterCustomComponent>();
  engine::SceneObject& bubble = model.CreateChild("OrderTrans_0");
  bubble.SetLocalPosition({0.0f, 1.0f, 0.0f});
  anchors.OrderTrans.push_back(bubble.GetHandle());
  model.SetActive(true);
  Model built;
  built.root = model.GetHandle();
  built.animation = engine::Handle<SpriteAnimation>(&animation);
  built.look = look;
  return built;
}

const char* FloorActorModels::ClipFor(const IStaff& cat) {
  switch (cat.state) {
    case IStaff::State::Move:
      return cat.FoodInfo ? kServe : kWalk;
    case IStaff::State::Process: {
      // A cashier taking an order stands and listens; at a machine every cat cooks.
      const auto* cashier = dynamic_cast<const StaffCashier*>(&cat);
      return cashier != nullptr && cashier->targetSlot == nullptr ? kIdle : kCook;
    }
    case IStaff::State::Get:
      return kServe;
    case IStaff::State::Closed:
    case IStaff::State::Idle:
    case IStaff::State::Wait:
      return cat.FoodInfo ? kServe : kIdle;
  }
  return kIdle;
}

const char* FloorActorModels::ClipFor(const ICustomer& guest) {
  switch (guest.state) {
    case ICustomer::State::Enter:
      return kWalk;
    case ICustomer::State::Out:
      return kLeave;
    case ICustomer::State::WaitOrder:
      return kWaitOrder;
    case ICustomer::State::WaitFood:
      return kWaitFood;
    default:
      return kIdle;
  }
}

void FloorActorModels::PlayIfOther(Model& model, const char* clip) {
  SpriteAnimation* animation = model.animation.Get();
  if (animation == nullptr) {
    return;
  }
  const std::string current = animation->CurAniName();
  // The idle player's own swap to "Idle_2" is still idle.
  const bool idleNow = current == kIdle || current == SpriteAnimation::kIdle2;
  if (current == clip || (idleNow && std::string_view(clip) == kIdle)) {
    return;
  }
  animation->Play(clip);
}

void FloorActorModels::Face(Model& model, bool left) {
  if (engine::SceneObject* root = model.root.Get()) {
    const float size = model.showing >= 0.0f ? kModelScale * ShowScale(model.showing) : kModelScale;
    const float x = left ? -size : size;
    if (root->LocalScale().x != x) {
      root->SetLocalScale({x, size, 1.0f});
    }
  }
}

float FloorActorModels::ShowScale(float t) {
  // Up past full size in the first half, back to it in the second, easing out both ways.
  const float half = kShowSeconds / 2.0f;
  if (t >= kShowSeconds) {
    return 1.0f;
  }
  if (t < half) {
    const float rest = 1.0f - t / half;
    return kShowFrom + (kShowOvershoot - kShowFrom) * (1.0f - rest * rest);
  }
  const float rest = 1.0f - (t - half) / half;
  return 1.0f + (kShowOvershoot - 1.0f) * rest * rest;
}

void FloorActorModels::StartShow(Model& model) {
  model.showing = 0.0f;
  if (SpriteAnimation* animation = model.animation.Get()) {
    animation->Play(kShow);
  }
  PlayShow(model, 0.0f);
}

void FloorActorModels::PlayShow(Model& model, float deltaTime) {
  if (model.showing < 0.0f) {
    return;
  }
  model.showing += deltaTime;
  engine::SceneObject* root = model.root.Get();
  if (model.showing >= kShowSeconds) {
    model.showing = -1.0f;
  }
  if (root != nullptr) {
    const float facing = root->LocalScale().x < 0.0f ? -1.0f : 1.0f;
    const float size = model.showing >= 0.0f ? kModelScale * ShowScale(model.showing) : kModelScale;
    root->SetLocalScale({facing * size, size, 1.0f});
  }
}

FloorActorModels::Model& FloorActorModels::CatModel(IStaff& cat) {
  auto found = cats_.find(&cat);
  // A cat made anew where a gone one lived gets its own model, not the gone one's look.
  const bool fits = found != cats_.end() && found->second.root &&
                    found->second.staffType == cat.StaffType && found->second.self == cat.bSelf &&
                    found->second.helper == cat.isHelperStaff;
  if (!fits) {
    if (found != cats_.end()) {
      if (engine::SceneObject* old = found->second.root.Get()) {
        engine::Destroy(*old);
      }
    }
    Model model = BuildCat(Owner(), cat.StaffType);
    model.self = cat.bSelf;
    model.helper = cat.isHelperStaff;
    if (CostumeEquip* costume = model.costume.Get()) {
      if (cat.bSelf) {
        costume->InitSelfUser();
      } else if (cat.isHelperStaff) {
        costume->InitHelperUser();
      }
    }
    found = cats_.insert_or_assign(&cat, model).first;
  }
  return found->second;
}

const FloorActorModels::Model* FloorActorModels::ModelOf(const IStaff& cat) const {
  const auto found = cats_.find(&cat);
  return found == cats_.end() ? nullptr : &found->second;
}

const std::string& FloorActorModels::LookOf(const ICustomer& guest) {
  static const std::string kNoLook;
  const auto* walkIn = dynamic_cast<const Customer*>(&guest);
  return walkIn == nullptr ? kNoLook : walkIn->CharacterAddress;
}

FloorActorModels::Model& FloorActorModels::GuestModel(const ICustomer& guest) {
  auto found = guests_.find(&guest);
  const std::string& look = LookOf(guest);
  // A pooled guest keeps its look across visits; only a new look builds a new model.
  if (found == guests_.end() || !found->second.root || found->second.look != look) {
    if (found != guests_.end()) {
      if (engine::SceneObject* old = found->second.root.Get()) {
        engine::Destroy(*old);
      }
    }
    found = guests_.insert_or_assign(&guest, BuildGuest(Owner(), look)).first;
  }
  return found->second;
}

void FloorActorModels::Sync(InGameRestaurant& restaurant) {
  const InGameRestaurantStage* stage = restaurant.GetStage();
  const int stageIdx = stage == nullptr ? 0 : stage->StageIdx;
  for (IStaff* cat : restaurant.activeWaiter) {
    Model& model = CatModel(*cat);
    engine::SceneObject* root = model.root.Get();
    if (root == nullptr) {
      continue;
    }
    // The rapid-cat offer cat stays out of sight while no offer runs; a boxed cat waits unseen
    // in its box and shows itself as the box opens.
    const bool boxed = cat->IsBoxed();
    const bool shown = cat->Visible && !boxed;
    if (root->ActiveSelf() != shown) {
      root->SetActive(shown);
    }
    // Started once the model is up: coming up plays its first clip.
    if (model.boxed && !boxed) {
      StartShow(model);
    }
    model.boxed = boxed;
    root->SetPosition(cat->position);
    cat->Trans = model.root;
    // The show plays to its end before the cat's work clips take over.
    if (model.showing < 0.0f) {
      PlayIfOther(model, ClipFor(*cat));
    }
    ShowCarriedDish(model, *cat, stageIdx);
    if (cat->state == IStaff::State::Move) {
      Face(model, cat->dir == IStaff::Direction::Left);
    }
  }
  for (const ICustomer* guest : restaurant.activecustomer) {
    // Cars are drawn by the floor view, turned the way they drive.
    if (guest->CustomerType == ICustomer::Type::Car) {
      continue;
    }
    Model& model = GuestModel(*guest);
    if (engine::SceneObject* root = model.root.Get()) {
      if (!root->ActiveSelf()) {
        root->SetActive(true);
      }
      root->SetPosition(guest->position);
      PlayIfOther(model, ClipFor(*guest));
      if (IsMoving(*guest)) {
        Face(model, guest->dir == ICustomer::Direction::Left);
      }
    }
  }
  // Models of guests that left the floor are hidden: guests come back from their pool.
  const auto hideGone = [](auto& models, const auto& active) {
    for (auto& [actor, model] : models) {
      engine::SceneObject* root = model.root.Get();
      const bool onFloor = std::find(active.begin(), active.end(), actor) != active.end();
      if (root != nullptr && !onFloor && root->ActiveSelf()) {
        root->SetActive(false);
      }
    }
  };
  hideGone(guests_, restaurant.activecustomer);
  // A cat that left (a helper or part-timer whose time is over) is not pooled: its model
  // waves goodbye and goes, so a cat made later in its place is dressed anew.
  for (auto it = cats_.begin(); it != cats_.end();) {
    const auto& active = restaurant.activeWaiter;
    if (std::find(active.begin(), active.end(), it->first) != active.end()) {
      ++it;
      continue;
    }
    StartLeaving(it->second);
    it = cats_.erase(it);
  }
}

void FloorActorModels::StartLeaving(Model model) {
  engine::SceneObject* root = model.root.Get();
  if (root == nullptr) {
    return;
  }
  if (SpriteAnimation* animation = model.animation.Get()) {
    animation->Play(kHide);
  }
  leaving_.push_back({model, root->Position(), 0.0f});
}

void FloorActorModels::Update(float deltaTime) {
  for (auto& [cat, model] : cats_) {
    PlayShow(model, deltaTime);
  }
  for (auto it = leaving_.begin(); it != leaving_.end();) {
    engine::SceneObject* root = it->model.root.Get();
    it->elapsed += deltaTime;
    const float t = std::min(1.0f, it->elapsed / kHideSeconds);
    if (root == nullptr || t >= 1.0f) {
      if (root != nullptr) {
        engine::Destroy(*root);
      }
      it = leaving_.erase(it);
      continue;
    }
    // Ease out: quick at first, settling as it vanishes; the facing stays as it was.
    const float left = 1.0f - t;
    const float scale = kModelScale * left * left;
    const float facing = root->LocalScale().x < 0.0f ? -1.0f : 1.0f;
    root->SetLocalScale({facing * scale, scale, 1.0f});
    root->SetPosition(it->from + engine::Vec3{0.0f, kHideRise * (1.0f - left * left), 0.0f});
    ++it;
  }
}
