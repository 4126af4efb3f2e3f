/*
 * Turns a component's lifecycle callbacks into strings appended to a vector the test owns, so
 * recorders that share one vector give a single list showing the order of calls across objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

// Writes every lifecycle call it gets into a shared journal as "name:call".
class Recorder : public Component {
 public:
  Recorder(Journal& journal, std::string name) : journal_(&journal), name_(std::move(name)) {}

  int updates = 0;

 protected:
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void Update(float) override {
    ++updates;
    Note("update");
  }
  void LateUpdate(float) override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

  void Note(const char* call) { journal_->push_back(name_ + ":" + call); }

 private:
  // Borrowed from the test: it must outlive the component, because destruction still writes to it.
  Journal* journal_;
  std::string name_;
};

}  // namespace engine::testing
