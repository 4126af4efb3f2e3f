// The HUD's long lists: a recycling list of 10,000 rows scrolled one frame at a time, headless.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/lists/recycle_scroll_rect.h"

namespace {

using namespace engine;

constexpr int kRows = 10000;
constexpr float kFrame = 1.0f / 60.0f;
// A brisk fling: about a row and a half per frame.
constexpr float kSpeed = 9000.0f;

struct LongList {
  Runtime runtime;
  UiSystem ui{runtime};
  RecycleScrollRect* list = nullptr;
  RectTransform* content = nullptr;

  LongList() {
    SceneObject& page = runtime.CreateObject("Page");
    page.AddComponent<Canvas>().SetSortingLayerName("Page");
    SceneObject& view = page.CreateChild("List");
    auto& viewRect = EnsureRectTransform(view);
    viewRect.SetSizeDelta({600, 1000});
    view.AddComponent<Image>().SetSprite("Common", "List_Bg");
    list = &view.AddComponent<RecycleScrollRect>();
    SceneObject& contentObject = view.CreateChild("Content");
    content = &contentObject.AddComponent<RectTransform>();
    content->SetAnchors({0, 1}, {0, 1});
    content->SetPivot({0, 1});
    list->SetContent(content);
    list->SetHorizontal(false);
    list->SetMovementType(ScrollRect::MovementType::Clamped);
    list->AddListener([](int index, SceneObject& slot) {
      slot.GetComponentInChildren<Text>(true)->SetText(std::to_string(index));
    });
    list->SetSlotObject(
        [](SceneObject& parent) -> SceneObject& {
          SceneObject& slot = parent.CreateChild("Row");
          auto& rect = EnsureRectTransform(slot);
          rect.SetPivot({0, 0.5f});
          rect.SetSizeDelta({600, 120});
          slot.AddComponent<Image>().SetSprite("Common", "Row_Bg");
          SceneObject& label = slot.CreateChild("Label");
          EnsureRectTransform(label);
          label.AddComponent<Text>();
          return slot;
        },
        kRows);
  }
};

void BM_RecycleListScrollFrame(benchmark::State& state) {
  LongList screen;
  float direction = 1.0f;
  for (auto _ : state) {
    const float y = screen.content->AnchoredPosition().y;
    if (y >= screen.content->SizeDelta().y - 1100.0f) {
      direction = -1.0f;
    } else if (y <= 100.0f) {
      direction = 1.0f;
    }
    screen.list->SetVelocity({0, kSpeed * direction});
    screen.runtime.Tick(kFrame);
  }
  state.counters["slots"] = static_cast<double>(screen.list->GetSlotList().size());
}
BENCHMARK(BM_RecycleListScrollFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
