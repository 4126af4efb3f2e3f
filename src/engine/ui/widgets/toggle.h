#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/widgets/selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch. A click flips it; in a group, switching one on switches the others off,
// and the one that is on cannot be switched off unless the group allows it. The optional
// graphic (a check mark) is shown exactly while it is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  ~Toggle() override;

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  UiEvent<bool>& OnValueChanged() { return onValueChanged_; }

  void SetGraphic(Graphic* graphic);
  ToggleGroup* Group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& event) override;

 private:
  friend class ToggleGroup;
  void Apply(bool value, bool notify);

  bool isOn_ = false;
  UiEvent<bool> onValueChanged_;
  Handle<Graphic> graphic_;
  Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);
  void TurnOthersOff(const Toggle& on);

  bool allowSwitchOff_ = false;
  std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
