#pragma once

// What the HUD's source files share: the root's systems as the HUD reaches them, and the open
// call every HUD button uses.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/root/game_root.h"
#include "core/sprite_atlas.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/ui_system.h"

namespace hud_support {

inline UserDataSystem* UserData() {
  GameRoot* root = GameRoot::Instance();
  return root != nullptr ? &root->UserData() : nullptr;
}

inline const Varnholt::Tables* MasterData() {
  return Varnholt::Tables::Instance();
}

template <class T>
const T* Table() {
  const Varnholt::Tables* tables = MasterData();
  return tables != nullptr ? tables->GetTable<T>() : nullptr;
}

inline bool TutorialCleared(const std::string& key) {
  const UserDataSystem* user = UserData();
  return user != nullptr &&
         std::find(user->Tutorial.begin(), user->Tutorial.end(), key) != user->Tutorial.end();
}

inline bool EventPlay() {
  const GameRoot* root = GameRoot::Instance();
  return root != nullptr && root->CurGameType == GameType::Event;
}

// A sprite from one of the configuration's atlases. With the atlas named, a sprite it lacks
// leaves the image empty; with no atlas at all (a configuration without its art) the image keeps
// the drawing its layout gave it rather than turning into a blank frame.
inline void SetAtlasSprite(engine::Image* image, const std::shared_ptr<const SpriteAtlas>& atlas,
                           const std::optional<SpriteRef>& sprite) {
  if (atlas == nullptr) {
    return;
  }
  SetImageSprite(image, sprite);
}

// Opens T through the UI service with caching on. A screen whose template is not registered
// yet is logged by the service and nothing else happens.
template <class T>
void Open(Varnholt::UISystem* ui, std::function<void(T*)> onLoad = {},
          std::function<void()> onClose = {}, int targetStage = -1) {
  if (ui == nullptr) {
    return;
  }
  ui->OpenUI<T>(std::move(onLoad), std::move(onClose), true, targetStage);
}

// The object a button, text or image sits on; empty when the part is gone.
template <class C>
engine::Handle<engine::SceneObject> ObjectOf(const engine::Handle<C>& part) {
  return part ? part->Owner().GetHandle() : engine::Handle<engine::SceneObject>{};
}

}  // namespace hud_support
