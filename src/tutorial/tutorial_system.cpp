#include "tutorial/tutorial_system.h"

#include <algorithm>
#include <utility>

#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "playerdata/user_data_system.h"
#include "tutorial/tutorial_register.h"

namespace {

UserDataSystem* User() {
  GameRoot* root = GameRoot::Instance();
  return root == nullptr ? nullptr : &root->UserData();
}

}  // namespace

void TutorialSystem::ClearRegisiter() {
  registerDic_.clear();
}

void TutorialSystem::AddRegister(TutorialIdent id, TutorialRegister& target) {
  engine::Handle<TutorialRegister>& entry = registerDic_[id];
  if (entry.Get() == nullptr) {
    entry = engine::Handle<TutorialRegister>(&target);
  }
}

TutorialRegister* TutorialSystem::GetRegister(TutorialIdent id) const {
  const auto found = registerDic_.find(id);
  return found == registerDic_.end() ? nullptr : found->second.Get();
}

bool TutorialSystem::IsActive(std::string_view compareKey) const {
  static_cast<void>(compareKey);
  return false;
}

void TutorialSystem::EndTuto() {}

bool TutorialSystem::IsClearTuto(std::string_view key) const {
  const UserDataSystem* user = User();
  return user != nullptr &&
         std::find(user->Tutorial.begin(), user->Tutorial.end(), key) != user->Tutorial.end();
}

void TutorialSystem::TutoClear(const std::string& key) {
  UserDataSystem* user = User();
  if (user == nullptr || IsClearTuto(key)) {
    return;
  }
  user->Tutorial.push_back(key);
  user->Save(false);
}

void TutorialSystem::StartTutorial(const std::string& key, bool initCallback) {
  if (initCallback) {
    OnActiveTutoEnd = nullptr;
  }
  if (!IsClearTuto(key)) {
    engine::Log().info("Tutorial '{}': no scenario is built yet; it ends at once", key);
  }
  // Taken out first: the end action may start the next tutorial and set a new one.
  std::function<void()> ended = std::move(OnActiveTutoEnd);
  OnActiveTutoEnd = nullptr;
  if (ended) {
    ended();
  }
}
