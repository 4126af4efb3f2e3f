#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton_data_asset.h"
#include "engine/core/handle.h"

namespace engine {
class Assets;
class AudioSource;
class SceneObject;
}  // namespace engine

// Plays every sound of the game by name: interface and effect one-shots on reusable sources
// under the root, positional one-shots on reusable sources placed at objects of the stage, and
// one looping music. The clip list is authored with the asset "SoundPlayer".
class SoundPlayer : public Varnholt::SingletonDataAsset<SoundPlayer>, public Varnholt::ILoader {
 public:
  struct SoundData {
    std::string soundKey;
    std::string audioData;  // the clip's name
  };

  // Where the asset and the positional source template live.
  static constexpr std::string_view kAssetFile = "sound/sound_player.json";
  static constexpr std::string_view kSpaceSoundAddress = "SpaceSound";
  static constexpr std::string_view kSourceObjectName = "sound entity";

  SoundPlayer();
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  // The data asset "SoundPlayer", read from kAssetFile under the asset root, and the template
  // "SpaceSound".
  static void RegisterAssets(engine::Assets& assets);
  // The authored clip list: {"soundDatas": [{"soundKey": ..., "audioData": ...}, ...]}. Null,
  // with a log line naming the entry, when the text is not such a list.
  static std::shared_ptr<SoundPlayer> FromJson(std::string_view text);

  // Stored in the asset.
  std::vector<SoundData> soundDatas;

  // Forgets the sources and builds the key map in list order; false (and an empty map) when a
  // key is listed twice.
  bool Load() override;

  const std::vector<SoundData>& SoundDataList() const { return soundDatas; }
  // The clip of key, or null for an unknown key.
  const std::string* GetSoundData(std::string_view key) const;

  void SetRoot(engine::Handle<engine::SceneObject> root) { Root = std::move(root); }

  void PlaySound(std::string_view key);
  // Placed at root; when every positional source is busy the sound plays on a new one, once it
  // has been made on a later frame.
  void SpacePlaySound(std::string_view key, engine::Handle<engine::SceneObject> root);
  void PlaySoundAction(engine::AudioSource& source, std::string_view key);

  // recovery: also the music RecoveryBGM comes back to (the scenes' music, not a screen's own).
  void PlayBGM(std::string_view key, bool recovery);
  void RecoveryBGM();
  // Mutes or unmutes the music; it keeps playing while muted.
  void BgmSwitch(bool value);
  void EffectSwitch(bool value) { soundon = value; }

  // Called whenever a stage goes away: its positional sources went with its objects.
  void Init();

  // The audio back end calls this when its output device changed (it has reopened it by
  // then) or the audio system was reset: the music starts again from the beginning.
  void OnAudioConfigurationChanged(bool deviceWasChanged);

  std::size_t CachedSourceCount() const { return cachedSources.size(); }
  std::size_t CachedSpaceSourceCount() const { return cachedSpaceSources.size(); }

 private:
  using SourceList = std::vector<engine::Handle<engine::AudioSource>>;

  static engine::AudioSource* TakeFreeSource(SourceList& sources);
  engine::AudioSource* GetFreeSource();
  engine::AudioSource* GetFreeSpaceSource(std::string_view key,
                                          const engine::Handle<engine::SceneObject>& root);
  engine::AudioSource* MakeSourceObject();
  void OnSpaceSoundArrived(const engine::Handle<engine::SceneObject>& instance,
                           const std::string& key);
  static void PlaceAt(engine::AudioSource& source, engine::SceneObject& root);

  std::map<std::string, std::string, std::less<>> soundDataDic;
  SourceList cachedSources;
  SourceList cachedSpaceSources;
  engine::Handle<engine::AudioSource> BGMSource;
  std::string recoveryBGMClip;
  engine::Handle<engine::SceneObject> Root;
  bool soundon = true;

  // Late callbacks (a positional source arriving, the back end's device hook) check this
  // first: the player may be gone by then in a test or at shutdown.
  std::shared_ptr<SoundPlayer*> self_;
};
