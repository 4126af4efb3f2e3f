/*
 * Shows a long list with a small ring of slot objects that are refilled as lines scroll past.
 * SetSlotObject stores the template and item count, then Init measures the first slot, sizes the
 * content, builds the ring and fills it from item 0. While the content moves, LateUpdate calls
 * CalculatePosition, which carries slots from one end of the ring to the other and has SetPosition
 * place them. slotCur_ is the ring index of the slot that shows the current line's first item, or
 * -1 when nothing is laid out. dataIndex_ is that line's number, stored negated in a horizontal
 * list.
 */
#include "ui/framework/lists/recycle_scroll_rect.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "ui/framework/components/button_press_feel.h"

namespace {

// The toolkit's tolerance for "the list is at rest": a squared speed below 1e-5 squared.
constexpr float kRestSpeedSquared = 9.99999944e-11f;

enum class Side : std::uint8_t { Left, Centre, Right };

// Relies on the alignment values running in rows of three, left to right: value 4 gives 1, the
// centre.
Side SideOf(RecycleScrollRect::Alignment alignment) {
  switch (static_cast<int>(alignment) % 3) {
    case 0:
      return Side::Left;
    case 1:
      return Side::Centre;
    default:
      return Side::Right;
  }
}

engine::RectTransform* RectOf(engine::SceneObject& object) {
  return object.GetComponent<engine::RectTransform>();
}

}  // namespace

void RecycleScrollRect::OnCreate() {
  ScrollRect::OnCreate();
  SetVertical(!Horizontal());
}

void RecycleScrollRect::LateUpdate(float deltaTime) {
  ScrollRect::LateUpdate(deltaTime);
  const engine::Vec2 v = Velocity();
  // Content moved without any speed is not picked up here, so Init, Refresh and SetDataSize fill
  // and place the slots themselves.
  if (v.x * v.x + v.y * v.y >= kRestSpeedSquared) {
    CalculatePosition();
  }
}

int RecycleScrollRect::Lines() const {
  const int n = Columns();
  // Rounds up, so a part-filled line counts: 10 items in 3 columns make 4 lines.
  return dataSize_ <= 0 ? 0 : (dataSize_ + n - 1) / n;
}

// Counts the whole lines that fit the view plus two, for lines cut off at its edges. A vertical
// view of 500 with a slot height of 110 gives 4 rows, so 3 columns need 18 slots and a single
// column 7. With 8 columns the result is 36, so the ring can end in the middle of a line.
int RecycleScrollRect::SlotBudget(float viewWidth, float viewHeight) const {
  const int n = Columns();
  const int rows = slotHeight_ > 0.0f ? static_cast<int>(viewHeight / slotHeight_) : 0;
  const int cols = slotWidth_ > 0.0f ? static_cast<int>(viewWidth / slotWidth_) : 0;
  if (!Horizontal()) {
    if (n <= 1) {
      return n + rows + 2;
    }
    return rows + 2 > n ? n * (rows + 2) : (rows + 2) * (rows + 2);
  }
  if (n <= 1) {
    return n + cols + 2;
  }
  return rows + 2 > n ? n * (cols + 2) : (rows + 2) * (cols + 2);
}

int RecycleScrollRect::LastFirstLine() const {
  // The first line from which the ring reaches the last item: a ring that holds every item
  // never moves, and one that holds a part of a line still counts that part.
  const int n = Columns();
  const int beyondRing = dataSize_ - RingSize();
  return beyondRing <= 0 ? 0 : (beyondRing + n - 1) / n;
}

void RecycleScrollRect::SizeContent(float viewWidth, float viewHeight) {
  engine::RectTransform* content = Content();
  if (content == nullptr) {
    return;
  }
  const float lines = static_cast<float>(Lines());
  if (!Horizontal()) {
    content->SetSizeDelta({viewWidth, BottomYPadding + 2.0f * static_cast<float>(startHeightSpace) +
                                          slotHeight_ * lines});
  } else {
    content->SetSizeDelta(
        {3.0f * static_cast<float>(startWidthSpace) + slotWidth_ * lines, viewHeight});
  }
}

// Does nothing while OnClickSlot is empty, so the handler has to be set before the slots are
// built.
void RecycleScrollRect::WireClick(engine::SceneObject& slot) {
  if (!OnClickSlot) {
    return;
  }
  if (auto* button = slot.GetComponent<engine::Button>()) {
    // Init can wire the same slot again, and clearing first keeps one press from calling the
    // handler twice.
    button->OnClick().RemoveAllListeners();
    engine::Handle<engine::SceneObject> handle = slot.GetHandle();
    engine::Handle<engine::Component> self = GetHandle();
    // The self handle is tested before OnClickSlot is touched, since the button may still hold
    // this listener after the list is gone.
    button->OnClick().AddListener([this, handle, self] {
      if (self && handle && OnClickSlot) {
        OnClickSlot(*handle.Get());
      }
    });
  }
}

void RecycleScrollRect::AddSlotsUpTo(int count) {
  engine::RectTransform* content = Content();
  if (content == nullptr || !SlotObjectT) {
    return;
  }
  while (RingSize() < count) {
    engine::SceneObject& slot = SlotObjectT(content->Owner());
    auto& rect = engine::EnsureRectTransform(slot);
    // Anchored to the content's top left corner, the origin from which SetPosition counts right
    // and down.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    slot.SetParent(&content->Owner(), false);
    slot.SetActive(false);
    ButtonPressFeel::AttachAll(slot);
    SlotList.push_back(slot.GetHandle());
  }
}

// Slots that already exist are hidden and reused; the template makes just the ones the ring still
// lacks.
void RecycleScrollRect::SetSlotObject(SlotTemplate slotTemplate, int itemCount) {
  SlotObjectT = std::move(slotTemplate);
  dataSize_ = itemCount;
  for (auto& slot : SlotList) {
    if (!slot) {
      continue;
    }
    slot->SetActive(false);
    if (OnClickSlot) {
      if (auto* button = slot->GetComponent<engine::Button>()) {
        button->OnClick().RemoveAllListeners();
      }
    }
  }
  // Marks the list as not laid out. Init returns early when there are no items, and the -1 then
  // keeps the fill and placement methods from running.
  slotCur_ = -1;
  Init();
}

void RecycleScrollRect::Init() {
  engine::RectTransform* content = Content();
  if (dataSize_ <= 0 || content == nullptr) {
    return;
  }
  // The axis flags may be set after the component was created; one axis scrolls.
  SetVertical(!Horizontal());
  const engine::Vec2 view = Viewport()->Size();
  // The first slot is made ahead of the others because the slot budget needs its size.
  if (SlotList.empty()) {
    if (!SlotObjectT) {
      return;
    }
    engine::SceneObject& first = SlotObjectT(content->Owner());
    engine::EnsureRectTransform(first);
    first.SetActive(false);
    ButtonPressFeel::AttachAll(first);
    SlotList.push_back(first.GetHandle());
  }
  engine::SceneObject* first = SlotList.front().Get();
  if (first == nullptr) {
    return;
  }
  const engine::Vec2 size = RectOf(*first)->Size();
  // The step from one slot to the next, spacing included: a width of 100 with a space of 10 gives
  // 110. SizeContent and SlotBudget depend on it, so it has to be set before both.
  slotWidth_ = size.x + static_cast<float>(widthSpace);
  slotHeight_ = size.y + static_cast<float>(heightSpace);
  SizeContent(view.x, view.y);
  first->SetParent(&content->Owner(), false);
  slotCur_ = 0;
  AddSlotsUpTo(std::min(SlotBudget(view.x, view.y), dataSize_));
  const int configured =
      std::min(RingSize(), std::max(1, std::min(SlotBudget(view.x, view.y), dataSize_)));
  for (int k = 0; k < configured; ++k) {
    if (SlotList[k]) {
      WireClick(*SlotList[k].Get());
    }
  }
  ScrollToStart();
  dataIndex_ = 0;
  // Filling comes before placing, because SetPosition skips slots that are still inactive.
  SlotAllEvent();
  SetPosition();
}

void RecycleScrollRect::ScrollToStart() {
  if (Horizontal()) {
    SetHorizontalNormalizedPosition(0.0f);
  } else {
    SetVerticalNormalizedPosition(1.0f);
  }
}

// Leaves slotCur_ where it is: the ring is walked from there, so whichever slot it names takes
// item 0.
void RecycleScrollRect::Refresh() {
  ScrollToStart();
  dataIndex_ = 0;
  SlotAllEvent();
  SetPosition();
}

void RecycleScrollRect::Fill(int item, engine::SceneObject& slot) {
  if (OnDragIndex) {
    OnDragIndex(item, slot);
  }
}

void RecycleScrollRect::SlotAllEvent() {
  // Without OnDragIndex no slot is switched on here, so it has to be set before the list is
  // filled.
  if (!OnDragIndex || slotCur_ < 0) {
    return;
  }
  int ring = slotCur_;
  for (int k = 0; k < RingSize(); ++k, ring = Next(ring)) {
    engine::SceneObject* slot = SlotList[ring].Get();
    if (slot == nullptr || k >= dataSize_) {
      continue;
    }
    Fill(k, *slot);
    if (!slot->ActiveSelf()) {
      slot->SetActive(true);
    }
  }
}

void RecycleScrollRect::FillFromCurrentLine() {
  // The sign is dropped because a horizontal list stores its line negated: -4 with 2 columns
  // starts at item 8.
  const int first = std::abs(dataIndex_) * Columns();
  int ring = slotCur_;
  for (int k = 0; k < RingSize(); ++k, ring = Next(ring)) {
    engine::SceneObject* slot = SlotList[ring].Get();
    if (slot == nullptr) {
      continue;
    }
    if (first + k >= dataSize_) {
      slot->SetActive(false);
      continue;
    }
    Fill(first + k, *slot);
    if (!slot->ActiveSelf()) {
      slot->SetActive(true);
    }
  }
}

void RecycleScrollRect::SetPosition() {
  engine::RectTransform* content = Content();
  if (slotCur_ < 0 || content == nullptr) {
    return;
  }
  const engine::Vec2 c = content->SizeDelta();
  const float w = slotWidth_;
  const float h = slotHeight_;
  const int n = Columns();
  const float fn = static_cast<float>(n);
  const float d = static_cast<float>(dataIndex_);
  const float sw = static_cast<float>(startWidthSpace);
  const float sh = static_cast<float>(startHeightSpace);
  const Side side = SideOf(childAlignment);
  float x0 = 0.0f;
  float y0 = 0.0f;
  if (!Horizontal()) {
    if (n >= 2) {
      switch (side) {
        case Side::Left:
          x0 = w / 2.0f;
          break;
        case Side::Centre:
          // Centres the row: a width of 600 with three slots of 100 starts at 200, so the centres
          // fall on 200, 300 and 400.
          x0 = c.x / 2.0f + w / 2.0f - w * fn / 2.0f + sw;
          break;
        case Side::Right:
          x0 = c.x + w / 2.0f - w * fn + sw;
          break;
      }
      if (content->Pivot().x == 0.5f) {
        x0 -= w * fn / 2.0f;
      }
    }
    y0 = -(h * d + h / 2.0f);
  } else {
    x0 = w * (-d) + w / 2.0f;
    // In a horizontal list the same three sides choose the height: Left puts the lines at the top,
    // Centre in the middle and Right at the bottom.
    switch (side) {
      case Side::Left:
        y0 = 0.0f;
        break;
      case Side::Centre:
        y0 = -(c.y / 2.0f - h * fn / 2.0f + sh);
        break;
      case Side::Right:
        y0 = -(c.y - h * fn + sh);
        break;
    }
  }
  int ring = slotCur_;
  for (int k = 0; k < RingSize(); ++k, ring = Next(ring)) {
    engine::SceneObject* slot = SlotList[ring].Get();
    if (slot == nullptr || !slot->ActiveSelf()) {
      continue;
    }
    const float col = static_cast<float>(k % n);
    const float line = static_cast<float>(k / n);
    engine::Vec2 at;
    if (!Horizontal()) {
      at = {x0 + w * col, y0 - h * line - sh};
    } else {
      at = {x0 + w * line + sw, y0 - (h * col + h / 2.0f) - sh};
    }
    RectOf(*slot)->SetAnchoredPosition(at);
  }
}

void RecycleScrollRect::CalculatePosition() {
  engine::RectTransform* content = Content();
  // The size checks also keep the divisions below from dividing by zero.
  if (slotCur_ < 0 || content == nullptr || slotWidth_ <= 0.0f || slotHeight_ <= 0.0f) {
    return;
  }
  const engine::Vec2 position = content->AnchoredPosition();
  const engine::Vec3 scale = content->Owner().LocalScale();
  int target = 0;
  if (!Horizontal()) {
    target = static_cast<int>(position.y / (slotHeight_ * scale.y));
  } else {
    target = -static_cast<int>(position.x / (slotWidth_ * scale.x));
  }
  // Past either end the ring stops at the lines it can fill: above the top at line 0, past the
  // bottom at the last rows, so a fast fling or a jump never leaves blank rows on screen.
  target = std::clamp(target, 0, LastFirstLine());
  int line = std::abs(dataIndex_);
  if (target == line) {
    return;
  }
  const int n = Columns();
  const int s = RingSize();
  while (line < target) {
    for (int j = 0; j < n; ++j) {
      const int item = line * n + s + j;
      if (engine::SceneObject* slot = SlotList[slotCur_].Get()) {
        if (item >= dataSize_) {
          slot->SetActive(false);
        } else {
          Fill(item, *slot);
        }
      }
      slotCur_ = Next(slotCur_);
    }
    ++line;
    dataIndex_ = Horizontal() ? -line : line;
    SetPosition();
  }
  while (line > target) {
    for (int j = 0; j < n; ++j) {
      slotCur_ = Previous(slotCur_);
      if (engine::SceneObject* slot = SlotList[slotCur_].Get()) {
        if (!slot->ActiveSelf()) {
          slot->SetActive(true);
        }
        Fill(line * n - 1 - j, *slot);
      }
    }
    --line;
    dataIndex_ = Horizontal() ? -line : line;
    SetPosition();
  }
}

void RecycleScrollRect::SetDataSize(int count) {
  // An empty or not yet laid out list takes the full setup, which starts at the top; otherwise the
  // scroll position is kept as far as the new length allows.
  if (slotCur_ < 0 || count <= 0 || Content() == nullptr) {
    SetSlotObject(SlotObjectT, count);
    return;
  }
  dataSize_ = count;
  engine::RectTransform* content = Content();
  const engine::Vec2 view = Viewport()->Size();
  SizeContent(view.x, view.y);
  const int before = RingSize();
  AddSlotsUpTo(std::min(SlotBudget(view.x, view.y), dataSize_));
  for (int k = before; k < RingSize(); ++k) {
    WireClick(*SlotList[k].Get());
  }
  // New slots were appended after the ring's last node; start the walk from the first node
  // again so the ring order stays the order the slots are laid out in.
  if (RingSize() != before) {
    // With slots A B C D, slotCur_ at 2 and new slots E F, the list becomes C D A B E F.
    std::rotate(SlotList.begin(), SlotList.begin() + slotCur_, SlotList.begin() + before);
    slotCur_ = 0;
  }
  // Keep the content inside its new end, then show the line it now rests on.
  engine::Vec2 position = content->AnchoredPosition();
  const engine::Vec2 size = content->SizeDelta();
  int line = 0;
  if (!Horizontal()) {
    // The inner maximum covers content shorter than the view, which would otherwise give an upper
    // bound below zero; the position is then 0.
    position.y = std::clamp(position.y, 0.0f, std::max(0.0f, size.y - view.y));
    line = static_cast<int>(position.y / slotHeight_);
  } else {
    position.x = std::clamp(position.x, -std::max(0.0f, size.x - view.x), 0.0f);
    line = -static_cast<int>(position.x / slotWidth_);
  }
  content->SetAnchoredPosition(position);
  line = std::clamp(line, 0, LastFirstLine());
  dataIndex_ = Horizontal() ? -line : line;
  // Refills the whole ring, as the new count may have changed the current line or which slots have
  // an item, and switches slots on or off before SetPosition places the active ones.
  FillFromCurrentLine();
  SetPosition();
}
