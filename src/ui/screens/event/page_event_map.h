#pragma once

#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/reactive/subscription.h"
#include "engine/routine/routine.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace engine
class ItemEventMap;

// Every theme of the event on one scroll: the cleared ones, the current one with its time left
// and the way in, and those to come. It also runs the hand-over from a cleared theme to the
// next, after which the game plays the next theme.
class PageEventMap : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageEventMap"};
  // The hand-over's pause between the new theme coming up and its restaurant loading.
  static constexpr float kHandOverPauseSeconds = 1.0f;

  std::vector<engine::Handle<ItemEventMap>> Maps;
  std::vector<engine::Handle<ItemEventMap>> PrepareSpot;
  std::vector<engine::Handle<engine::SceneObject>> lineObject;
  engine::Handle<engine::ScrollRect> Scroll;
  engine::Handle<engine::Text> Desc;

  void OnShowBefore() override;
  void OnHideAfter() override;
  void OnClickEnter();
  void OpenNextTheme();

  // Whether the line between theme n and n + 1 is lit.
  bool LineLit(std::size_t n) const;
  bool HandOverRunning() const { return handOverRunning_; }

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  engine::Routine HandOver();
  std::function<void()> StepDone();
  void ShowClose(bool show);
  void LightLine(std::size_t n, bool lit);

  engine::SubscriptionGroup disposables;
  std::vector<bool> lit_;
  bool handOverRunning_ = false;
  // The hand-over's item step has ended.
  bool stepDone_ = false;
};
