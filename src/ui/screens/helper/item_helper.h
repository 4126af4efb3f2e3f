#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class CostumeEquip;
class ItemArticle;

// How an invited or invitable helper looks on a screen: its name, and the hair, body and hand
// costumes of its invitation as three cells and worn by its figure.
struct HelperLook {
  engine::Handle<CostumeEquip> figure;
  std::vector<engine::Handle<ItemArticle>> cells;  // hair, body, hand
  engine::Handle<engine::Text> name;

  void Show(int helperIndex) const;
};

// One helper of the invitation list, with its invite button.
class ItemHelper : public engine::Component {
 public:
  engine::Handle<CostumeEquip> Helper;
  std::vector<engine::Handle<ItemArticle>> Articles;
  engine::Handle<engine::Text> HelperName;
  engine::Handle<engine::Button> InviteBtn;
  std::function<void(int index)> InviteCallback;
  int Index = -1;

  void Set(int index);
  void OnClickInvite();

 protected:
  void OnCreate() override;
};
