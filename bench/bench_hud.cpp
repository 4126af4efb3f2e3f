// The HUD over the floor and its long lists, headless: a frame of the HUD page (layout and the
// draw-list build) and a recycling list of 10,000 rows scrolled one frame at a time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/big_integer.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_list.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/lists/recycle_scroll_rect.h"
#include "ui/framework/ui_base.h"
#include "ui/hud/hud_total.h"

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

// The HUD page built from its template under a full-screen canvas, shown, with the counters
// changing every frame as money comes in.
void BM_HudFrame(benchmark::State& state) {
  Runtime runtime;
  UiSystem ui{runtime, {720.0f, 1280.0f}};
  HUDTotal::RegisterTemplate(runtime.GetAssets());
  SceneObject& canvasObject = runtime.CreateObject("MainCanvas");
  EnsureRectTransform(canvasObject);
  canvasObject.AddComponent<Canvas>();
  Handle<SceneObject> made;
  runtime.GetAssets().Instantiate(std::string(HUDTotal::UIPath.Path()), canvasObject.GetHandle(),
                                  [&made](Handle<SceneObject> object) { made = object; });
  for (int i = 0; i < 3 && !made; ++i) {
    runtime.Tick(kFrame);
  }
  if (!made) {
    state.SkipWithError("the HUD template did not load");
    return;
  }
  made->SetActive(true);
  HUDTotal* hud = made->GetComponent<HUDTotal>();
  runtime.Tick(kFrame);
  DrawList list;
  long long money = 1000;
  for (auto _ : state) {
    money += 137;
    hud->MoneyText->SetText(std::to_string(money));
    runtime.Tick(kFrame);
    list.Clear();
    EmitDrawList(ui, list);
    benchmark::DoNotOptimize(list);
  }
  state.counters["draws"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_HudFrame)->Unit(benchmark::kMicrosecond);

// The late-game HUD with every part of it up at once (both next-stage buttons, every token, the
// ad-supply bubble, the running dish and helper, the event entry, the mission strip, the
// package area and the upgrade tooltip): more than any one moment of play shows. Every counter
// and timer is written each frame, though the timers change once a second.
void BM_HudFrameEveryWidget(benchmark::State& state) {
  Runtime runtime;
  UiSystem ui{runtime, {720.0f, 1280.0f}};
  HUDTotal::RegisterTemplate(runtime.GetAssets());
  SceneObject& canvasObject = runtime.CreateObject("MainCanvas");
  EnsureRectTransform(canvasObject);
  canvasObject.AddComponent<Canvas>();
  Handle<SceneObject> made;
  runtime.GetAssets().Instantiate(std::string(HUDTotal::UIPath.Path()), canvasObject.GetHandle(),
                                  [&made](Handle<SceneObject> object) { made = object; });
  for (int i = 0; i < 3 && !made; ++i) {
    runtime.Tick(kFrame);
  }
  if (!made) {
    state.SkipWithError("the HUD template did not load");
    return;
  }
  made->SetActive(true);
  HUDTotal* hud = made->GetComponent<HUDTotal>();
  for (RectTransform* part : made->GetComponentsInChildren<RectTransform>(true)) {
    part->Owner().SetActive(true);
  }
  std::vector<Text*> timers;
  for (const Handle<Text>& timer :
       {hud->BoostRemainTime, hud->HitMenuRemainTime, hud->HelperRemainTime, hud->SeasonalTime,
        hud->MissionSeasonalTime, hud->AdSupplyRewardValue, hud->BoostMultipleValue}) {
    if (Text* text = timer.Get()) {
      timers.push_back(text);
    }
  }
  for (const HUDTotal::TokenObject& token : hud->TokenObjs) {
    if (Text* text = token.RemainTime.Get()) {
      timers.push_back(text);
    }
  }
  runtime.Tick(kFrame);
  DrawList list;
  BigInteger money = *BigInteger::Parse("48200000000000000000000000");
  const BigInteger income = *BigInteger::Parse("913000000000000000000");
  int seconds = 86400;
  for (auto _ : state) {
    money += income;
    hud->MoneyText->SetText(Varnholt::Utility::CalculateMoneyToString(money));
    hud->CashText->SetText(std::to_string(seconds));
    --seconds;
    const std::string time = std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
    for (Text* text : timers) {
      text->SetText(time);
    }
    runtime.Tick(kFrame);
    list.Clear();
    EmitDrawList(ui, list);
    benchmark::DoNotOptimize(list);
  }
  state.counters["draws"] = static_cast<double>(list.Size());
}
BENCHMARK(BM_HudFrameEveryWidget)->Unit(benchmark::kMicrosecond);

}  // namespace
