/*
 * Keeps a chosen option index in step with its caption, and builds the option list when it is
 * clicked. The value setters go through Apply, which clamps, stores and refreshes before any
 * listener is told. Show creates a list object and, where there is a root canvas, a blocker behind
 * it; a tap on a row sets the value and hides, and a tap on the blocker just hides. Hide destroys
 * both parts, and the next Show builds them again from the current options.
 */
#include "engine/ui/widgets/dropdown.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"

namespace engine {

namespace {

constexpr Color kListColor{0.95f, 0.95f, 0.95f, 1.0f};
constexpr float kCaptionSizeRatio = 0.5f;

// Its own sorting puts the part in the Top layer whatever canvas it hangs under.
Canvas& AddTopCanvas(SceneObject& object, int order) {
  auto& canvas = object.AddComponent<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingLayerName("Top");
  canvas.SetSortingOrder(order);
  return canvas;
}

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
  options_ = std::move(options);
  Apply(value_ < 0 ? 0 : value_, false);
}

void Dropdown::SetValue(int value) {
  Apply(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
  Apply(value, false);
}

void Dropdown::Apply(int value, bool notify) {
  // No options give -1, which also keeps std::clamp from getting an upper bound below its lower
  // one. With 3 options, 7 becomes 2.
  const int clamped =
      options_.empty() ? -1 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
  const bool changed = clamped != value_;
  value_ = clamped;
  RefreshShownValue();
  if (changed && notify) {
    onValueChanged_.Invoke(value_);
  }
}

void Dropdown::SetCaption(Text* caption) {
  caption_ = Handle<Text>(caption);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = caption_.Get()) {
    caption->SetText(value_ >= 0 ? options_[static_cast<std::size_t>(value_)] : std::string());
  }
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (!IsInteractable()) {
    return;
  }
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::Show() {
  if (IsExpanded() || options_.empty()) {
    return;
  }
  RectTransform& own = EnsureRectTransform(Owner());
  const float rowHeight = own.Size().y;

  // A clear screen-wide button under the list closes it on a tap elsewhere.
  if (Canvas* root = own.RootCanvas()) {
    SceneObject& blocker = root->Owner().CreateChild("Dropdown Blocker");
    // One below the list, so the rows stay in front and get their taps first.
    AddTopCanvas(blocker, kListSortingOrder - 1);
    auto& rect = EnsureRectTransform(blocker);
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    // The UI raycast hits graphics and does not look at their colour, so a clear image is enough
    // to catch taps.
    blocker.AddComponent<Image>().SetColor(Color::Clear());
    blocker.AddComponent<Button>().OnClick().AddListener([this] { Hide(); });
    blocker_ = blocker.GetHandle();
  }

  SceneObject& list = Owner().CreateChild("Dropdown List");
  AddTopCanvas(list, kListSortingOrder);
  auto& listRect = EnsureRectTransform(list);
  // Stretched along the bottom edge with the pivot at its top, the list hangs below: 3 rows of 40
  // make it 120 high.
  listRect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
  listRect.SetPivot({0.5f, 1.0f});
  listRect.SetAnchoredPosition({0.0f, 0.0f});
  listRect.SetSizeDelta({0.0f, rowHeight * static_cast<float>(options_.size())});
  list.AddComponent<Image>().SetColor(kListColor);
  list_ = list.GetHandle();

  for (std::size_t i = 0; i < options_.size(); ++i) {
    SceneObject& row = list.CreateChild("Item " + std::to_string(i));
    auto& rowRect = EnsureRectTransform(row);
    rowRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    rowRect.SetPivot({0.5f, 1.0f});
    // Rows hang from the list's top; with a height of 40, row 2 sits at -80.
    rowRect.SetAnchoredPosition({0.0f, -rowHeight * static_cast<float>(i)});
    rowRect.SetSizeDelta({0.0f, rowHeight});
    row.AddComponent<Image>().SetColor(kListColor);
    const int index = static_cast<int>(i);
    row.AddComponent<Button>().OnClick().AddListener([this, index] {
      SetValue(index);
      Hide();
    });
    SceneObject& label = row.CreateChild("Label");
    auto& labelRect = EnsureRectTransform(label);
    labelRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect.SetSizeDelta({0.0f, 0.0f});
    auto& text = label.AddComponent<Text>();
    text.SetText(options_[i]);
    text.SetFontSize(rowHeight * kCaptionSizeRatio);
    text.SetAlignment(UiAlignment::MiddleCenter);
    text.SetColor(Color::Black());
    // The label would otherwise be hit in front of the row that carries the button.
    text.SetRaycastTarget(false);
  }
}

void Dropdown::Hide() {
  // Deactivated at once so a tap this frame cannot reach them; destroyed at the end of it.
  for (Handle<SceneObject>* part : {&list_, &blocker_}) {
    if (SceneObject* object = part->Get()) {
      object->SetActive(false);
      Destroy(*object);
    }
    part->Reset();
  }
}

}  // namespace engine
