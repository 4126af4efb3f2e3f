#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "engine/ui/widgets/text.h"

namespace engine {
class Button;
class Image;
class SceneObject;
}  // namespace engine

// One stage upgrade as a row: its icon, title, what it does, its price and the buy button. The
// stage-upgrade popup lists these rows and the HUD's tooltip shows one; whoever shows the row
// decides what buying it does (Clickupgrade).
class ItemUpgrades : public engine::Component {
 public:
  // The columns of a stage-upgrade row both play modes' tables share.
  struct Row {
    std::string title;
    std::string desc;
    std::string icon;
    int ability_type = 0;
    int ability_target = 0;
    int ability_value = 0;
    engine::BigInteger cost;
  };

  // The texts' sizes in the row's layout; a long one is set smaller to fit its box.
  static constexpr float kTitleSize = 28.0f;
  static constexpr float kDescSize = 21.0f;

  engine::Handle<engine::Button> UpgradeBtn;
  engine::Handle<engine::Text> UpgradePrice;
  engine::Handle<engine::Image> UpgradeIcon;
  engine::Handle<engine::Image> BackUpgradeIcon;
  engine::Handle<engine::Text> UpgradeTitle;
  engine::Handle<engine::Text> UpgradeDesc;
  int Order = -1;
  std::function<void(int)> Clickupgrade;
  engine::BigInteger Price{0};

  // The row (current stage, order) of the running mode's table: the event table in event play.
  static std::optional<Row> FindRow(int order);
  // The price after the costume discount on stage upgrades: cost - cost x trunc(v x 100) / 100.
  static engine::BigInteger DiscountedPrice(const engine::BigInteger& cost);

  void Set(int order);
  void UpdatePriceState();
  std::string GetFormatingDesc(std::string desc, int type, int target, int value);
  void OnClickUpgrade();
  engine::Vec3 BtnPos() const;
  engine::SceneObject* BtnObj() const;

 protected:
  void OnCreate() override;
};
