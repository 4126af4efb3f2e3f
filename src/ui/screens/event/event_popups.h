#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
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
class ItemArticle;

// The mission just cleared with what it gave; or, after the pass purchase, every premium reward
// the purchase gave. Shows rewards only: the event system and the pass page grant them.
class PopupEventMissionClear : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupEventMissionClear"};

  engine::Handle<engine::Text> Title;
  engine::Handle<engine::Text> Desc;
  engine::Handle<engine::SceneObject> Root;
  // Builds one reward cell (an ItemArticle) under the given parent.
  std::function<engine::SceneObject&(engine::SceneObject& parent)> Item;
  engine::Handle<engine::SceneObject> ClearRoot;
  engine::Handle<engine::Text> ClearMissionText;

  void ShowClear();
  void ShowBuyPass();
  // The shown cells, in order.
  std::vector<ItemArticle*> ShownCells() const;

  static void RegisterTemplate(engine::Assets& assets);

 private:
  std::vector<ItemArticle*> Cells(std::size_t atLeast);
};

// The finished theme's premium rewards and a last chance to buy the pass before moving on.
class PopupEventClearPromo : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupEventClearPromo"};

  engine::Handle<engine::ScrollRect> scrollRect;
  engine::Handle<engine::Button> leaveBtn;
  engine::Handle<engine::Button> purchaseBtn;
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::Text> descText;
  std::function<void()> purchaseAction;

  void Init(std::function<void()> action);
  void OnClickLeave();
  void OnClickPurchase();

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
};

// The time until the event starts; closes by itself once it has.
class PopupEventRemaining : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupEventRemaining"};

  engine::Handle<engine::Text> RemainTime;

  void OnShowBefore() override;
  void OnClickEventMap();

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnDisable() override;

 private:
  engine::SubscriptionGroup disposables;
};

// The played theme is over; closing it goes back to main play.
class PopupEventEnd : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupEventEnd"};

  engine::Handle<engine::Text> desc;
  engine::Handle<engine::Image> Icon;

  void Init(int endEventTheme);

  static void RegisterTemplate(engine::Assets& assets);
};

// A darkening over the world, drawn in the world's layer.
class PageEventDim : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageEventDim"};

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnActivate() override;
};
