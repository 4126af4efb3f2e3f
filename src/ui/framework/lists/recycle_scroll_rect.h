#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/scroll/scroll_rect.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

// A long list or grid shown with a small ring of row objects (slots) that are moved and refilled
// as the player scrolls, so a list of any length costs only the rows that fit plus a margin. The
// owner fills a slot through one callback given the item index and the slot. Exactly one axis
// scrolls: vertical unless the horizontal flag is set. The content is expected to be anchored
// and pivoted at the viewport's top-left corner; slots are anchored at the content's top-left.
class RecycleScrollRect : public engine::ScrollRect {
 public:
  // Makes one slot as a child of the given parent (the list's content) and returns it. Stands
  // in for an instance of the slot's template.
  using SlotTemplate = std::function<engine::SceneObject&(engine::SceneObject& parent)>;
  using FillCallback = std::function<void(int index, engine::SceneObject& slot)>;
  using ClickCallback = std::function<void(engine::SceneObject& slot)>;

  // The horizontal part of the nine-way anchor is the only part read.
  enum class Alignment : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  // Set on the object by the screen's builder.
  int DivCnt = 1;
  int widthSpace = 0;
  int heightSpace = 0;
  int startWidthSpace = 0;
  int startHeightSpace = 0;
  float BottomYPadding = 0.0f;
  Alignment childAlignment = Alignment::UpperLeft;

  // (Re)builds the list for a new item count.
  void SetSlotObject(SlotTemplate slotTemplate, int itemCount);
  void AddListener(FillCallback callback) { OnDragIndex = std::move(callback); }
  // Takes effect at the next build.
  void AddClickListener(ClickCallback callback) { OnClickSlot = std::move(callback); }
  // Refills the rows from the top for an unchanged item count.
  void Refresh();
  // Brings the slots in line with the content's scroll offset; call it after moving the content.
  void CalculatePosition();
  const std::vector<engine::Handle<engine::SceneObject>>& GetSlotList() const { return SlotList; }

  int dataSize() const { return dataSize_; }
  // Changes the item count keeping the scroll place where it still exists: a list shrunk while
  // scrolled past its new end shows its last rows, never empty slots.
  void SetDataSize(int count);
  int DIV() const { return Columns(); }
  int dataIndex() const { return dataIndex_; }
  float SlotWidth() const { return slotWidth_; }
  float SlotHeight() const { return slotHeight_; }
  // The ring position of the slot that shows the first visible item; -1 before a build.
  int SlotCurIndex() const { return slotCur_; }

  void Init();
  void SlotAllEvent();
  void SetPosition();

  FillCallback OnDragIndex;
  ClickCallback OnClickSlot;
  SlotTemplate SlotObjectT;
  // Every slot ever made, in creation order, walked as a ring; it only grows.
  std::vector<engine::Handle<engine::SceneObject>> SlotList;

 protected:
  void OnCreate() override;
  void LateUpdate(float deltaTime) override;

 private:
  int Columns() const { return DivCnt < 1 ? 1 : DivCnt; }
  int Lines() const;
  int RingSize() const { return static_cast<int>(SlotList.size()); }
  int SlotBudget(float viewWidth, float viewHeight) const;
  // The last first-line that still fills the slots: scrolling further would leave blank rows.
  int LastFirstLine() const;
  void SizeContent(float viewWidth, float viewHeight);
  void AddSlotsUpTo(int count);
  void WireClick(engine::SceneObject& slot);
  void Fill(int item, engine::SceneObject& slot);
  // Refills every slot from the current first line, hiding those past the end.
  void FillFromCurrentLine();
  void ScrollToStart();
  int Next(int ring) const { return (ring + 1) % RingSize(); }
  int Previous(int ring) const { return (ring + RingSize() - 1) % RingSize(); }

  int dataSize_ = 0;
  int dataIndex_ = 0;  // the first visible line; negative for a horizontal list
  float slotWidth_ = 0.0f;
  float slotHeight_ = 0.0f;
  int slotCur_ = -1;
};
