#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Image;
class Text;
}  // namespace engine
class CostumeEquip;
class ItemArticle;

// The helper at work: who it is, what it wears and how long it stays. Closes by itself when the
// stay ends.
class PopupHelperInfo : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHelperInfo"};

  engine::Handle<CostumeEquip> HelperCostume;
  std::vector<engine::Handle<ItemArticle>> Costumes;
  engine::Handle<engine::Text> HelperName;
  engine::Handle<engine::Text> RemainTime;

  void OnShowBefore() override;

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnDisable() override;

 private:
  engine::SubscriptionGroup disposables;
};
