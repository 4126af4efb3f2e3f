#pragma once

#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/widgets/selectable.h"

namespace engine {

class SceneObject;
class Text;

// A choice among text options. The caption shows the chosen option. A click opens a list of
// the options below the dropdown, drawn over every screen; clicking an option chooses it and
// closes the list, clicking anywhere else only closes it.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  static constexpr int kListSortingOrder = 30000;

  const std::vector<std::string>& Options() const { return options_; }
  // Keeps the chosen index where it can (the first option when there was none), silently.
  void SetOptions(std::vector<std::string> options);
  void ClearOptions() { SetOptions({}); }

  // -1 when there are no options.
  int Value() const { return value_; }
  // Clamped to the options.
  void SetValue(int value);
  void SetValueWithoutNotify(int value);
  UiEvent<int>& OnValueChanged() { return onValueChanged_; }

  void SetCaption(Text* caption);
  void RefreshShownValue();

  bool IsExpanded() const { return static_cast<bool>(list_); }
  void Show();
  void Hide();

  void OnPointerClick(PointerEventData& event) override;

 protected:
  void OnDisable() override { Hide(); }

 private:
  void Apply(int value, bool notify);

  std::vector<std::string> options_;
  int value_ = -1;
  UiEvent<int> onValueChanged_;
  Handle<Text> caption_;
  Handle<SceneObject> list_;
  Handle<SceneObject> blocker_;
};

}  // namespace engine
