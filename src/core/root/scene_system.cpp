/*
 * Starts a mode's music, loads its scene asynchronously and tidies up after the scene before it.
 * ChangeScene picks the address from dicScenePath and hands the rest to OnSceneLoaded, which
 * records the address that UnLoadScene later relies on. Both loading and unloading finish in
 * callbacks that may outlive this service or the root, so these are held by handles and looked up
 * again at each step.
 */
#include "core/root/scene_system.h"

#include <utility>

#include "core/root/game_root.h"
#include "core/sound/sound_player.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include "masterdata/event_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/view/effect_system.h"
#include "systems/event_system.h"
#include "ui/framework/components/localize_string.h"

namespace {

constexpr const char* kMainMusic = "bgm";

// The event's own music comes from its opened theme; a theme without a row has none.
std::optional<std::string> MusicOf(GameType type, const GameRoot& root) {
  if (type != GameType::Event) {
    return kMainMusic;
  }
  // The theme must already be opened when the scene change starts, as its value at this moment
  // selects the row. With no row the caller skips PlayBGM, and whatever was playing goes on.
  const int theme = root.EventSystem().CurOpenedEventTheme;
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* maps = tables == nullptr ? nullptr : tables->GetTable<Varnholt::EventMap>();
  const Varnholt::EventMapData* row = maps == nullptr ? nullptr : maps->GetData(theme);
  if (row == nullptr) {
    engine::Log().warn("event theme {} has no EventMap row; its music is not started", theme);
    return std::nullopt;
  }
  return row->bgm();
}

}  // namespace

// Both play modes share the restaurant scene, and None leads back to the main one. ChangeScene
// loads nothing for a type missing from this map.
SceneSystem::SceneSystem() {
  dicScenePath[GameType::Main] = kRestaurantScene;
  dicScenePath[GameType::Event] = kRestaurantScene;
  dicScenePath[GameType::None] = kMainScene;
}

void SceneSystem::RegisterScenes(engine::SceneManager& scenes) {
  // The restaurant scene holds the play mode; the mode loads the stage's floor.
  scenes.RegisterScene(kRestaurantScene, [](engine::Scene& scene) {
    scene.CreateObject(kRestaurantScene).AddComponent<InGameRestaurant>();
  });
  scenes.RegisterScene(kMainScene, [](engine::Scene&) {});
}

void SceneSystem::ChangeScene(GameType type, std::function<void()> callback) {
  GameRoot* root = GameRoot::Instance();
  engine::Runtime* runtime = engine::Runtime::Current();
  if (root == nullptr || runtime == nullptr) {
    return;
  }
  if (SoundPlayer* sound = SoundPlayer::Instance()) {
    if (const auto music = MusicOf(type, *root)) {
      // Also the music to come back to once a screen's own music ends.
      sound->PlayBGM(*music, true);
    }
    const UserDataSystem& user = root->UserData();
    // The switches come after PlayBGM because BgmSwitch only acts on an existing music source, and
    // the first PlayBGM is what creates it. In the other order, a player's muted music would be
    // heard on the first scene.
    sound->BgmSwitch(user.Bgm);
    sound->EffectSwitch(user.Effect);
  }

  const auto path = dicScenePath.find(type);
  if (path == dicScenePath.end()) {
    return;
  }
  std::string address = path->second;
  // The load ends after this method has returned, so the lambda owns copies of the address and the
  // callback, and a handle instead of a bare this.
  runtime->GetScenes().LoadScene(address, [self = engine::Handle<SceneSystem>(this), address,
                                           callback = std::move(callback)](bool loaded) {
    SceneSystem* system = self.Get();
    // After a failed load callback is not run and curLoadInstance keeps its former value.
    if (!loaded || system == nullptr) {
      return;
    }
    system->OnSceneLoaded(address, callback);
  });
}

void SceneSystem::OnSceneLoaded(std::string address, const std::function<void()>& callback) {
  curLoadInstance = std::move(address);
  // Taken before callback runs, since the callback may destroy the root. The handle is checked
  // after it and once more when the delay has passed.
  const engine::Handle<GameRoot> root(GameRoot::Instance());
  if (callback) {
    callback();
  }
  if (engine::Runtime* runtime = engine::Runtime::Current()) {
    // The labels of this scene die with it; the list must not keep their dead entries.
    runtime->GetScenes().OnActiveSceneReleased([] { LocalizeString::Localizelist.clear(); });
  }
  if (GameRoot* alive = root.Get()) {
    alive->WaitTimeAndCallback(kEffectClearDelay, [root] {
      if (GameRoot* later = root.Get()) {
        later->EffectSystem().Clear();
      }
    });
  }
}

void SceneSystem::UnLoadScene(std::function<void()> callback) {
  engine::Runtime* runtime = engine::Runtime::Current();
  // Callback runs before this method returns in this case, so a caller must be ready for it at
  // once.
  if (!curLoadInstance || runtime == nullptr) {
    if (callback) {
      callback();
    }
    return;
  }
  runtime->GetScenes().UnloadActiveScene(
      [self = engine::Handle<SceneSystem>(this), callback = std::move(callback)] {
        // If this service is destroyed while the unload is under way, callback is dropped with it.
        SceneSystem* system = self.Get();
        if (system == nullptr) {
          return;
        }
        // Unloaded once: a second unload has nothing of ours to wait for.
        system->curLoadInstance.reset();
        if (callback) {
          callback();
        }
      });
}
