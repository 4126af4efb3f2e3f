#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/time/date_time.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class Image;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace engine

// One gem gift of a helper cat; a tap takes it.
class ItemHelpedOffline : public engine::Component {
 public:
  engine::Handle<engine::Image> Icon;
  engine::Handle<engine::Text> CashText;
  engine::Handle<engine::Text> DescText;
  engine::Handle<engine::Button> Btn;
  std::function<void()> TapCallback;

  // Draws the gift's look: the day's gem count, one of the helper icons and one of the texts.
  void Set(int gems);
  // Grants the gift's gems once and hides the row.
  void OnClick();

 protected:
  void OnCreate() override;

 private:
  int gems_ = 0;
  bool taken_ = true;
};

// Once a day: the gem gifts the helper cats left while the player was away. The day's gifts are
// drawn once per game day: a resume while the popup is open keeps the gifts on screen, and a
// second opening the same day (a second queue) draws none; closing forfeits the rest.
class PopupHelpedOffline : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupHelpedOffline"};

  engine::Handle<engine::ScrollRect> Scroll;
  // Builds one row (an ItemHelpedOffline) under the given parent.
  std::function<engine::SceneObject&(engine::SceneObject& parent)> Item;

  void OnShowBefore() override;
  void OnShowAfter() override;
  void OnHideAfter() override;
  // A row was taken: with none left the popup closes.
  void OnRowTaken();
  // The gifts not taken yet.
  int GiftsLeft() const;

  static void RegisterTemplate(engine::Assets& assets);

 private:
  void DrawGifts();

  // The game day whose gifts these rows are; none before the first draw.
  engine::DateTime giftsDay_;
};
