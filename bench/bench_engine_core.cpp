#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace {

constexpr float kFrameStep = 1.0f / 60.0f;

// A typical small per-frame behaviour: reads and writes its own transform.
class Drifter : public engine::Component {
 protected:
  void Update(float deltaTime) override {
    engine::SceneObject& object = Owner();
    object.SetLocalPosition(object.LocalPosition() + engine::Vec3(deltaTime, 0.0f, 0.0f));
  }
};

struct Marker : engine::Component {};
struct Filler : engine::Component {};
struct Target : engine::Component {};

void BM_FrameOverUpdatingObjects(benchmark::State& state) {
  engine::Runtime runtime;
  const auto count = static_cast<std::size_t>(state.range(0));
  for (std::size_t i = 0; i < count; ++i) {
    runtime.CreateObject("drifter").AddComponent<Drifter>();
  }
  runtime.Tick(kFrameStep);  // the start calls are not what is measured
  for (auto _ : state) {
    runtime.Tick(kFrameStep);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameOverUpdatingObjects)->Arg(2000);

// A 500-node tree, four children per node, a filler component on each node and markers on
// every seventh; the one target sits on the last node a depth-first walk reaches.
struct Tree {
  engine::Runtime runtime;
  engine::SceneObject* root = nullptr;

  explicit Tree(std::size_t nodes) {
    root = &runtime.CreateObject("root");
    std::vector<engine::SceneObject*> made{root};
    for (std::size_t i = 1; i < nodes; ++i) {
      engine::SceneObject& node = made[(i - 1) / 4]->CreateChild("node");
      node.AddComponent<Filler>();
      if (i % 7 == 0) {
        node.AddComponent<Marker>();
      }
      made.push_back(&node);
    }
    engine::SceneObject* last = root;
    while (last->ChildCount() > 0) {
      last = &last->Child(last->ChildCount() - 1);
    }
    last->AddComponent<Target>();
  }
};

void BM_FindOneByTypeInTree(benchmark::State& state) {
  Tree tree(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree.root->GetComponentInChildren<Target>());
  }
}
BENCHMARK(BM_FindOneByTypeInTree)->Arg(500);

void BM_FindAllByTypeInTree(benchmark::State& state) {
  Tree tree(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(tree.root->GetComponentsInChildren<Marker>());
  }
}
BENCHMARK(BM_FindAllByTypeInTree)->Arg(500);

}  // namespace
