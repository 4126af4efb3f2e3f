#pragma once

#include <functional>
#include <string>

#include "core/config.h"
#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// The game's message box: a title, a text, one confirm button and, in its reward form, a card
// with the reward's icon and amount. Openers fill it in their OnLoad.
class PopupMessage : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupMessage"};

  engine::Handle<engine::Text> textTitle;
  engine::Handle<engine::Text> textMessage;
  engine::Handle<engine::Text> textYesBtn;
  engine::Handle<engine::Button> YesBtn;
  engine::Handle<engine::SceneObject> itemCard;
  engine::Handle<engine::Image> itemImage;
  engine::Handle<engine::Text> itemCount;
  // Stays set after a tap, so a popup that stays open runs it on every tap.
  std::function<void()> OnYes;
  bool ClickHide = false;

  using Varnholt::UIBase::Show;
  // The confirm label shows the text of yes_str_key; an empty key keeps the current label.
  void Show(const std::string& title, const std::string& message, std::function<void()> onYes,
            const std::string& yes_str_key, bool clickHide);
  void Show(const std::string& title, const std::string& message, Config::RewardType rewardType,
            int rewardIdx, const engine::BigInteger& rewardValue, std::function<void()> onYes,
            const std::string& yes_str_key, bool clickHide);
  void OnClickYes();

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
};
