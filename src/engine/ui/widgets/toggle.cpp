/*
 * Runs on/off switches and the groups that make them exclusive. A toggle's state changes only in
 * Apply, which updates the graphic, stores the state, has the group switch the other members off
 * and notifies last. Toggle and group refer to each other through handles, and SetGroup and the
 * toggle's destructor keep the group's list in step.
 */
#include "engine/ui/widgets/toggle.h"

#include <algorithm>

#include "engine/ui/graphic.h"

namespace engine {

Toggle::~Toggle() {
  if (ToggleGroup* group = group_.Get()) {
    group->Unregister(*this);
  }
}

void Toggle::SetIsOn(bool value) {
  Apply(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  Apply(value, false);
}

void Toggle::Apply(bool value, bool notify) {
  // Done before the early return, so setting the same state again still brings the graphic into
  // line.
  if (Graphic* graphic = graphic_.Get()) {
    graphic->SetEnabled(value);
  }
  if (isOn_ == value) {
    return;
  }
  isOn_ = value;
  if (value) {
    if (ToggleGroup* group = group_.Get()) {
      // The others are switched off through SetIsOn, so their listeners hear of it before this
      // toggle's do, even when this one was set without notify.
      group->TurnOthersOff(*this);
    }
  }
  if (notify) {
    onValueChanged_.Invoke(value);
  }
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = Handle<Graphic>(graphic);
  if (graphic != nullptr) {
    graphic->SetEnabled(isOn_);
  }
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) {
    old->Unregister(*this);
  }
  group_ = Handle<ToggleGroup>(group);
  if (group != nullptr) {
    group->Register(*this);
    // A toggle that joins while on wins over a member that was already on.
    if (isOn_) {
      group->TurnOthersOff(*this);
    }
  }
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) {
    return;
  }
  const ToggleGroup* group = group_.Get();
  // Only clicks are held to this rule; SetIsOn(false) from code still works.
  if (isOn_ && group != nullptr && !group->AllowSwitchOff()) {
    return;
  }
  SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle& toggle) {
  const Handle<Toggle> handle(&toggle);
  if (std::find(toggles_.begin(), toggles_.end(), handle) == toggles_.end()) {
    toggles_.push_back(handle);
  }
}

void ToggleGroup::Unregister(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return h.Get() == &toggle || !h; });
}

void ToggleGroup::TurnOthersOff(const Toggle& on) {
  // A copy, because listeners called from the loop may register or unregister toggles and so
  // change toggles_ under the iteration.
  const std::vector<Handle<Toggle>> toggles = toggles_;
  for (const Handle<Toggle>& handle : toggles) {
    if (Toggle* toggle = handle.Get(); toggle && toggle != &on) {
      toggle->SetIsOn(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(),
                     [](const Handle<Toggle>& h) { return h && h->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Handle<Toggle>& handle : toggles_) {
    if (Toggle* toggle = handle.Get(); toggle && toggle->IsOn()) {
      on.push_back(toggle);
    }
  }
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const std::vector<Handle<Toggle>> toggles = toggles_;
  for (const Handle<Toggle>& handle : toggles) {
    if (Toggle* toggle = handle.Get()) {
      toggle->Apply(false, notify);
    }
  }
}

}  // namespace engine
