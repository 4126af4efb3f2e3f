/*
 * Loads the list of sounds and plays them by key through pooled audio sources. FromJson fills
 * soundDatas and Load turns it into the dictionary that the play methods search, so Load must
 * succeed before a key can be found. Plain effects and effects placed at an object have a pool
 * each, while music keeps to the single BGMSource. A placed effect may need a source that arrives
 * later, in which case OnSpaceSoundArrived finishes what SpacePlaySound began.
 */
#include "core/sound/sound_player.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace {

constexpr float kFullyPositional = 1.0f;
constexpr float kNoDoppler = 0.0f;

// Turns an unknown key into an empty clip name, so the play methods need no branch of their own
// for it.
std::string ClipOrNone(const std::string* clip) {
  return clip != nullptr ? *clip : std::string();
}

}  // namespace

// Callbacks given to the engine hold a weak pointer to self_. It expires with the player, so a
// callback that comes late finds nothing and does not touch a destroyed object.
SoundPlayer::SoundPlayer() : self_(std::make_shared<SoundPlayer*>(this)) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::RegisterAssets(engine::Assets& assets) {
  // Registered under the short type name, the same form that SingletonDataAsset::Create asks for.
  // The loader keeps a reference to assets, which must outlive it.
  assets.RegisterDataAsset<SoundPlayer>(Varnholt::SimpleTypeName(typeid(SoundPlayer)),
                                        [&assets]() -> std::shared_ptr<SoundPlayer> {
                                          const auto text = assets.ReadAssetFile(kAssetFile);
                                          if (!text) {
                                            return nullptr;
                                          }
                                          return FromJson(*text);
                                        });
  assets.RegisterTemplate(std::string(kSpaceSoundAddress), [](engine::SceneObject& root) {
    auto& source = root.AddComponent<engine::AudioSource>();
    source.SetSpatialBlend(kFullyPositional);
    source.SetDopplerLevel(kNoDoppler);
  });
}

std::shared_ptr<SoundPlayer> SoundPlayer::FromJson(std::string_view text) {
  // The last argument turns exceptions off: malformed text gives a discarded value, which the next
  // test catches.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    engine::Log().error("{}: not a JSON object", kAssetFile);
    return nullptr;
  }
  const auto list = json.find("soundDatas");
  if (list == json.end() || !list->is_array()) {
    engine::Log().error("{}: no \"soundDatas\" list", kAssetFile);
    return nullptr;
  }
  auto player = std::make_shared<SoundPlayer>();
  player->soundDatas.reserve(list->size());
  for (std::size_t index = 0; index < list->size(); ++index) {
    const auto& entry = (*list)[index];
    // For an entry that is not an object both iterators are only placeholders, so the condition
    // below must test is_object first. A single bad entry rejects the whole list.
    const auto key = entry.is_object() ? entry.find("soundKey") : entry.end();
    const auto clip = entry.is_object() ? entry.find("audioData") : entry.end();
    if (!entry.is_object() || key == entry.end() || !key->is_string() || clip == entry.end() ||
        !clip->is_string()) {
      engine::Log().error("{}: entry {} needs the texts \"soundKey\" and \"audioData\"", kAssetFile,
                          index);
      return nullptr;
    }
    if (key->get_ref<const std::string&>().empty()) {
      engine::Log().error("{}: entry {} has an empty \"soundKey\"", kAssetFile, index);
      return nullptr;
    }
    player->soundDatas.push_back({key->get<std::string>(), clip->get<std::string>()});
  }
  return player;
}

bool SoundPlayer::Load() {
  // The pools are emptied too, so a repeated Load starts with no sources from before.
  cachedSources.clear();
  cachedSpaceSources.clear();
  soundDataDic.clear();
  for (const auto& data : soundDatas) {
    // emplace leaves an existing key alone and reports false, which is how a repeated key is
    // noticed. The half-built dictionary is then cleared, so no key resolves after a failure.
    if (!soundDataDic.emplace(data.soundKey, data.audioData).second) {
      engine::Log().error("SoundPlayer: sound '{}' is listed twice", data.soundKey);
      soundDataDic.clear();
      return false;
    }
  }
  return true;
}

// The pointer leads into the dictionary and is valid only until the next Load; null means the key
// is unknown.
const std::string* SoundPlayer::GetSoundData(std::string_view key) const {
  const auto found = soundDataDic.find(key);
  return found != soundDataDic.end() ? &found->second : nullptr;
}

void SoundPlayer::PlaySound(std::string_view key) {
  if (!soundon) {
    return;
  }
  if (engine::AudioSource* source = GetFreeSource()) {
    PlaySoundAction(*source, key);
  }
}

void SoundPlayer::SpacePlaySound(std::string_view key, engine::Handle<engine::SceneObject> root) {
  if (!soundon) {
    return;
  }
  if (!root) {
    engine::Log().debug("SoundPlayer: '{}' asked for at an object that is gone", key);
    return;
  }
  // Null is normal here: it means a new source has been requested, and the sound starts once that
  // source arrives.
  if (engine::AudioSource* source = GetFreeSpaceSource(key, root)) {
    PlaySoundAction(*source, key);
  }
}

void SoundPlayer::PlaySoundAction(engine::AudioSource& source, std::string_view key) {
  // Pooled sources keep the settings of their last sound, so loop and clip are set again before
  // each play.
  source.SetLoop(false);
  source.SetClip(ClipOrNone(GetSoundData(key)));
  source.Play();
}

void SoundPlayer::PlayBGM(std::string_view key, bool recovery) {
  engine::AudioSource* source = BGMSource.Get();
  // Made on the first call and again if the old source has been destroyed. Otherwise the same
  // source is reused, so new music replaces the old instead of playing over it.
  if (source == nullptr) {
    source = MakeSourceObject();
    if (source == nullptr) {
      return;
    }
    source->SetMusic(true);
    BGMSource = source;
  }
  source->SetLoop(true);
  std::string clip = ClipOrNone(GetSoundData(key));
  // Only music played with recovery set is remembered. After PlayBGM("a", true) and PlayBGM("b",
  // false), RecoveryBGM returns to the clip of "a". The copy must be made before clip is moved
  // away below.
  if (recovery) {
    recoveryBGMClip = clip;
  }
  source->SetClip(std::move(clip));
  source->Play();
}

// Does nothing until PlayBGM has made the source; the loop setting from that call still applies.
void SoundPlayer::RecoveryBGM() {
  engine::AudioSource* source = BGMSource.Get();
  if (source == nullptr) {
    return;
  }
  source->SetClip(recoveryBGMClip);
  source->Play();
}

// Mutes the source without stopping it or changing its clip. With no music source yet, the value
// is not stored, so call this after PlayBGM.
void SoundPlayer::BgmSwitch(bool value) {
  if (engine::AudioSource* source = BGMSource.Get()) {
    source->SetMute(!value);
  }
}

void SoundPlayer::Init() {
  cachedSpaceSources.clear();
  std::weak_ptr<SoundPlayer*> self = self_;
  // The audio back end keeps this handler and may call it after the player is gone, so it captures
  // only the weak pointer.
  engine::AudioBackend().SetDeviceChangedHandler([self] {
    if (const auto player = self.lock()) {
      (*player)->OnAudioConfigurationChanged(true);
    }
  });
}

void SoundPlayer::OnAudioConfigurationChanged(bool deviceWasChanged) {
  // The back end has reopened its device with the format it had before by the time it calls
  // here; what is left is to start the music again.
  engine::Log().info("{}", deviceWasChanged ? "Device was changed" : "Reset was called");
  if (engine::AudioSource* source = BGMSource.Get()) {
    source->Play();
  }
}

// Returns the first idle source, or null when every live one is playing. The callers then add one,
// so a pool grows to the number of sounds that overlapped: with three playing, a fourth adds a
// source, and later sounds reuse whichever is idle.
engine::AudioSource* SoundPlayer::TakeFreeSource(SourceList& sources) {
  for (auto it = sources.begin(); it != sources.end();) {
    engine::AudioSource* source = it->Get();
    if (source == nullptr) {
      // Gone with the object it was placed at. Ending the walk here would hide every source
      // behind it and make a new one on each call, so the list would only grow.
      it = sources.erase(it);
      continue;
    }
    if (!source->IsPlaying()) {
      return source;
    }
    ++it;
  }
  return nullptr;
}

engine::AudioSource* SoundPlayer::GetFreeSource() {
  if (engine::AudioSource* free = TakeFreeSource(cachedSources)) {
    return free;
  }
  engine::AudioSource* made = MakeSourceObject();
  // A failed creation is not stored, so the pool holds no entry that was empty from the start.
  if (made != nullptr) {
    cachedSources.emplace_back(made);
  }
  return made;
}

engine::AudioSource* SoundPlayer::GetFreeSpaceSource(
    std::string_view key, const engine::Handle<engine::SceneObject>& root) {
  if (engine::AudioSource* free = TakeFreeSource(cachedSpaceSources)) {
    // An idle source may still sit at the object of its previous sound, so it is moved before use.
    // The root is dereferenced unchecked here, as SpacePlaySound has already tested it.
    PlaceAt(*free, *root);
    return free;
  }
  std::weak_ptr<SoundPlayer*> self = self_;
  // The key is copied into the callback because the caller's string view may no longer be valid
  // when the instance arrives.
  root->GetRuntime().GetAssets().Instantiate(
      std::string(kSpaceSoundAddress), root,
      [self, clipKey = std::string(key)](engine::Handle<engine::SceneObject> instance) {
        if (const auto player = self.lock()) {
          (*player)->OnSpaceSoundArrived(instance, clipKey);
        }
      });
  return nullptr;
}

void SoundPlayer::OnSpaceSoundArrived(const engine::Handle<engine::SceneObject>& instance,
                                      const std::string& key) {
  // Empty when the object the sound was for went away before the source arrived.
  if (!instance) {
    return;
  }
  engine::AudioSource* source = instance->GetComponent<engine::AudioSource>();
  if (source == nullptr) {
    engine::Log().error("SoundPlayer: the '{}' template has no sound source", kSpaceSoundAddress);
    return;
  }
  // Stored before it plays, so the next placed sound can reuse this source as soon as it falls
  // idle.
  cachedSpaceSources.emplace_back(source);
  // The callback carries no root, so the target object is read back from the instance's parent.
  if (engine::SceneObject* root = instance->Parent()) {
    PlaceAt(*source, *root);
  }
  PlaySoundAction(*source, key);
}

// Makes the source a child of root at its origin, so it moves with that object and also goes away
// with it. TakeFreeSource drops the empty handles this leaves behind.
void SoundPlayer::PlaceAt(engine::AudioSource& source, engine::SceneObject& root) {
  engine::SceneObject& object = source.Owner();
  if (object.Parent() != &root) {
    object.SetParent(&root, false);
  }
  object.SetLocalPosition({0.0f, 0.0f, 0.0f});
  source.SetSpatialBlend(kFullyPositional);
  source.SetDopplerLevel(kNoDoppler);
}

engine::AudioSource* SoundPlayer::MakeSourceObject() {
  // With Root set, the new object belongs to its runtime and becomes its child. Without it, the
  // current runtime is used and the parent is null.
  engine::Runtime* runtime = Root ? &Root->GetRuntime() : engine::Runtime::Current();
  if (runtime == nullptr) {
    engine::Log().error("SoundPlayer: no runtime to make a sound source in");
    return nullptr;
  }
  engine::SceneObject& object = runtime->CreateObject(std::string(kSourceObjectName), Root.Get());
  return &object.AddComponent<engine::AudioSource>();
}
