#pragma once

#include <string>
#include <vector>

#include "core/config.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"

namespace engine {
class SceneObject;
}

// Marks a costume piece on a cat model: the costume it belongs to and the lowest grade that
// shows it ("All": every grade). Ids 1, 2 and 3 are the bare look of hair, body and hand.
class CostumeSet : public engine::Component {
 public:
  static constexpr const char* kAllGrades = "All";

  CostumeSet() = default;
  CostumeSet(std::string idx, std::string grade)
      : keyIdx(std::move(idx)), keyGrade(std::move(grade)) {}

  // The parsed keys; a key that is not a number reads as 0 (logged once per piece).
  int CostumeKey() const;
  int CostumeGrade() const;

  std::string keyIdx = "101";
  std::string keyGrade = kAllGrades;
};

// On a cat model's root: groups the marked pieces into costume items and shows, per part, the
// one item that fits a costume and grade. The player's own cat follows the equipped costumes.
class CostumeEquip : public engine::Component {
 public:
  struct CostumeItem {
    int costumeIdx = 0;
    int costumeGrade = 0;  // 0: every grade
    Config::CostumeParts parts = Config::CostumeParts::Hair;
    std::vector<engine::Handle<engine::SceneObject>> costumeItems;
  };

  void InitUserCostume();
  void UpdateCostume(Config::CostumeParts parts, int costumeIdx, int costumeGrade);
  void InitSelfUser();
  // Dresses the model as the invited helper: for each part, the first of the helper's costumes
  // of that part at its grade. Without an invited helper on the offered list the model keeps
  // its bare look.
  void InitHelperUser();

  // The items shown, at most one per part.
  const CostumeItem* Shown(Config::CostumeParts parts) const;

  std::vector<CostumeItem> CostumeList;
  // Indices into CostumeList.
  std::vector<std::size_t> EquipCostumeList;

 protected:
  void OnCreate() override;

 private:
  void Dress(int ownedIdx, bool equipped);

  engine::SubscriptionGroup subscriptions_;
};

// Marks a customer or car model with the anchors of its order bubbles, i-th bubble at the
// i-th anchor.
class CharacterCustomComponent : public engine::Component {
 public:
  std::vector<engine::Handle<engine::SceneObject>> OrderTrans;
};
