#pragma once

// The booted game on a stage with the window's input wiring, for playing tutorials: taps go
// through the input router as a player's do, one frame each, and the analytics a run sends are
// read back from the data folder.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/input_bridge.h"
#include "app/window_input.h"
#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/input/input_router.h"
#include "engine/scene/camera_component.h"
#include "engine/scene/world.h"
#include "engine/ui/widgets/image.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "tutorial/scenario/tutorial_scenario.h"
#include "tutorial/tutorial_map.h"
#include "tutorial/tutorial_register.h"
#include "tutorial/tutorial_system.h"

namespace tutorial_testing {

// An analytics event as sent: its name and its integer parameters.
struct SentEvent {
  std::string name;
  std::map<std::string, long long> ints;
};

class TutorialFloor : public widget_testing::WidgetFloor, public window_testing::WindowInput {
 protected:
  void SetUp() override {
    WidgetFloor::SetUp();
    AttachInput(*session);
    // The tutorials a stage's start of play starts stand done, so a test plays the one it starts.
    for (const char* key : {TutorialSystem::Tuto_Costume, TutorialSystem::Tuto_EventEnter,
                            TutorialSystem::Tuto_Event}) {
      Tutorials().TutoClear(key);
    }
  }
  void TearDown() override {
    DetachInput();
    WidgetFloor::TearDown();
  }

  GameRoot& Root() { return *GameRoot::Instance(); }
  TutorialSystem& Tutorials() { return Root().TutorialSystem(); }

  // A press and release at a window point (top-left origin), then a frame for the release to be
  // seen and a quiet frame after it.
  void Tap(engine::Vec2 window) {
    ui->SetWorldView(engine::World::MainCamera());
    input->BeginFrame();
    app::ForwardToInput(*input,
                        engine::PointerDownEvent{window.x, window.y, engine::PointerButton::Left});
    app::ForwardToInput(*input,
                        engine::PointerUpEvent{window.x, window.y, engine::PointerButton::Left});
    Frames(1);
    input->BeginFrame();
    Frames(1);
  }
  // The window point over an object: the middle of its drawn image, or of its collider box
  // on the floor.
  engine::Vec2 WindowPointOf(const engine::SceneObject& object) {
    if (const auto* image = object.GetComponent<engine::Image>()) {
      return On(*image);
    }
    return OnFloor(object.Position());
  }
  void TapObject(const engine::SceneObject& object) { Tap(WindowPointOf(object)); }

  // The scenario at address becomes the one in text (the scenario file format).
  void UseScenario(const std::string& address, const std::string& text) {
    const nlohmann::json scenario = nlohmann::json::parse(text);
    session->Runtime().GetAssets().RegisterTemplate(address, [scenario](engine::SceneObject& root) {
      const std::vector<std::string> problems = tutorial_scenario::Build(scenario, root);
      EXPECT_TRUE(problems.empty()) << problems.front();
    });
  }

  // Frames until the key's scenario is loaded and running, at most a second.
  bool WaitRunning() {
    for (int i = 0; i < 60 && Tutorials().RunningMap() == nullptr; ++i) {
      Frames(1);
    }
    return Tutorials().RunningMap() != nullptr;
  }

  // The usage events of that name sent so far, in order.
  std::vector<SentEvent> Sent(const std::string& name) const {
    std::vector<SentEvent> sent;
    std::ifstream in(data.Path() / "analytics.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      const auto json = nlohmann::json::parse(line, nullptr, false);
      if (!json.is_object() || json.value("service", "") != "usage" ||
          json.value("event", "") != name) {
        continue;
      }
      SentEvent event{name, {}};
      for (const auto& parameter : json.value("parameters", nlohmann::json::array())) {
        if (parameter.contains("int")) {
          event.ints[parameter.value("key", "")] = parameter["int"].get<long long>();
        }
      }
      sent.push_back(event);
    }
    return sent;
  }
  std::vector<long long> Sequences() const {
    std::vector<long long> out;
    for (const SentEvent& event : Sent("m_tutorial")) {
      out.push_back(event.ints.count("sequence") ? event.ints.at("sequence") : -1);
    }
    return out;
  }
};

}  // namespace tutorial_testing
