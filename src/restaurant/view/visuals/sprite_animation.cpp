/*
 * Plays named clips of timed frames on a world sprite or, in UI mode, on an image. Init turns
 * frame durations into end times, Play picks a clip and shows its first frame, and Update moves it
 * on through PlayFrame. The clip that drives time (curInfo) is tracked apart from the frame last
 * chosen (curSpriteInfoClip and curSpriteInfo), so a frame can stay current while no clip runs.
 * Init must run again after frames or their durations change.
 */
#include "restaurant/view/visuals/sprite_animation.h"

#include <utility>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/random/random.h"
#include "engine/routine/awaitables.h"
#include "engine/scene/animator_component.h"
#include "engine/scene/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/image.h"

namespace {

constexpr float kWaitOneFrameSeconds = 0.5f;

}  // namespace

void SpriteAnimation::OnCreate() {
  managerAni = engine::Handle<engine::AnimatorComponent>(GetComponent<engine::AnimatorComponent>());
  Init();
}

// Each enabling restarts the default clip from its first frame. isPlay is set even if Play found
// nothing; PlayFrame then only gathers time.
void SpriteAnimation::OnEnable() {
  Play(OnAwakePlayAniName);
  SetUIMode(UIMode, nullptr);
  isPlay = true;
}

void SpriteAnimation::Update(float frameDeltaTime) {
  PlayFrame(frameDeltaTime, nullptr);
}

// Frames of 0.1, 0.2 and 0.1 seconds get the end times 0.1, 0.3 and 0.4, and the clip a total of
// 0.4.
void SpriteAnimation::Init() {
  for (AnimationInfo& clip : infos) {
    float total = 0.0f;
    for (AniSpriteInfo& frame : clip.list) {
      total += frame.frameTime;
      frame.sectionTime = total;
    }
    clip.TotalPlayTime = total;
  }
}

int SpriteAnimation::FindClip(std::string_view aniName) const {
  for (std::size_t i = 0; i < infos.size(); ++i) {
    if (infos[i].aniName == aniName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const SpriteAnimation::AnimationInfo* SpriteAnimation::CurInfo() const {
  return curInfo < 0 ? nullptr : &infos[static_cast<std::size_t>(curInfo)];
}

const SpriteAnimation::AniSpriteInfo* SpriteAnimation::CurSpriteInfo() const {
  if (curSpriteInfoClip < 0 || curSpriteInfo < 0) {
    return nullptr;
  }
  const AnimationInfo& clip = infos[static_cast<std::size_t>(curSpriteInfoClip)];
  return curSpriteInfo < static_cast<int>(clip.list.size())
             ? &clip.list[static_cast<std::size_t>(curSpriteInfo)]
             : nullptr;
}

void SpriteAnimation::Show(const Sprite& sprite, bool resize) {
  if (UIMode) {
    engine::Image* image = uiImg.Get();
    if (image == nullptr) {
      return;
    }
    image->SetSprite(sprite.ref.atlas, sprite.ref.name);
    if (!resize) {
      return;
    }
    if (auto* rect = image->Owner().GetComponent<engine::RectTransform>()) {
      // Pixels become world units through ppu, then UI units. With ppu 100, a sprite 50 pixels
      // wide is 0.5 units, and a pivot at pixel 25 becomes 25 / (0.5 * 100) = 0.5 of the width. A
      // ppu of zero or less counts as 1, and a sprite without area keeps the old pivot, which
      // avoids dividing by zero.
      const float ppu = sprite.pixelsPerUnit > 0.0f ? sprite.pixelsPerUnit : 1.0f;
      rect->SetSizeDelta(sprite.pixelSize * (kUIUnitsPerWorldUnit / ppu));
      const engine::Vec2 units = rect->SizeDelta() * (1.0f / kUIUnitsPerWorldUnit);
      if (units.x > 0.0f && units.y > 0.0f) {
        rect->SetPivot({sprite.pivot.x / (units.x * ppu), sprite.pivot.y / (units.y * ppu)});
      }
      rect->SetAnchoredPosition({0.0f, 0.0f});
    }
    return;
  }
  if (engine::SpriteRenderer* renderer = srenderer.Get()) {
    renderer->SetSprite(sprite.ref.atlas, sprite.ref.name);
  }
}

// An unknown name keeps the current clip and picture but still sets its time back to the start. A
// clip without frames becomes current while the earlier frame stays shown. Only this path resizes
// a UI image; later frames keep the first one's rectangle.
void SpriteAnimation::Play(std::string_view aniName) {
  const int clip = FindClip(aniName);
  if (clip >= 0) {
    curInfo = clip;
    const AnimationInfo& info = infos[static_cast<std::size_t>(clip)];
    if (!info.list.empty()) {
      curSpriteInfoClip = clip;
      curSpriteInfo = 0;
      Show(info.list.front().sprite, true);
    }
  }
  playListSpriteIdx = 0;
  deltaTime = 0.0f;
  isPlay = CurSpriteInfo() != nullptr;
}

// The gathered time is tested before timeDelta is added, so a step shows on the following call. At
// most one frame is advanced per call; after a long delta the clip catches up over several calls.
void SpriteAnimation::PlayFrame(float timeDelta, const std::function<void()>& OnLoopComplete) {
  if (!isPlay) {
    return;
  }
  if (curInfo < 0) {
    deltaTime += timeDelta;
    return;
  }
  const AnimationInfo& clip = infos[static_cast<std::size_t>(curInfo)];
  if (clip.list.empty()) {
    deltaTime += timeDelta;
    return;
  }
  if (deltaTime > clip.TotalPlayTime) {
    // A given callback takes precedence over looping and over the next clip, and playback stops
    // after it.
    if (OnLoopComplete) {
      OnLoopComplete();
      isPlay = false;
      return;
    }
    if (clip.loop) {
      if (IsRandomPlayer &&
          engine::CosmeticRandom().Below(100) < static_cast<std::uint64_t>(kRandomIdlePercent)) {
        Play(kIdle2);
        return;
      }
      curSpriteInfoClip = curInfo;
      curSpriteInfo = 0;
      Show(clip.list.front().sprite, false);
      if (OnChangeSprite) {
        OnChangeSprite(clip.list.front().sprite);
      }
      playListSpriteIdx = 0;
      // Subtracting the length instead of clearing keeps the overshoot: 0.45 seconds into a 0.4
      // second clip carries on at 0.05.
      deltaTime -= clip.TotalPlayTime;
      return;
    }
    if (clip.nextAniName.empty()) {
      return;  // frozen on the last frame
    }
    Play(std::string(clip.nextAniName));
  }
  // Looked up again because Play may just have switched curInfo to the next clip.
  const AnimationInfo& shown = infos[static_cast<std::size_t>(curInfo)];
  if (playListSpriteIdx < static_cast<int>(shown.list.size()) &&
      deltaTime > shown.list[static_cast<std::size_t>(playListSpriteIdx)].sectionTime) {
    ++playListSpriteIdx;
    // The last end time equals TotalPlayTime, so the end-of-clip branch normally acts first; this
    // guards the index below.
    if (playListSpriteIdx >= static_cast<int>(shown.list.size())) {
      return;
    }
    curSpriteInfoClip = curInfo;
    curSpriteInfo = playListSpriteIdx;
    const Sprite& sprite = shown.list[static_cast<std::size_t>(playListSpriteIdx)].sprite;
    Show(sprite, false);
    if (OnChangeSprite) {
      OnChangeSprite(sprite);
    }
  }
  deltaTime += timeDelta;
}

// A null image keeps the one set before. The image's object is switched on or off with the mode;
// the world renderer is left alone.
void SpriteAnimation::SetUIMode(bool value, engine::Image* img) {
  UIMode = value;
  if (img != nullptr) {
    uiImg = engine::Handle<engine::Image>(img);
  }
  if (engine::Image* image = uiImg.Get()) {
    Varnholt::Utility::SetActiveCheck(engine::Handle<engine::SceneObject>(&image->Owner()), value);
  }
}

// Plays nothing by itself: the name takes effect at the next enabling. Random idles are turned off
// so that they cannot replace the forced clip.
void SpriteAnimation::SetForceAniName(std::string aniName) {
  OnAwakePlayAniName = std::move(aniName);
  IsRandomPlayer = false;
}

void SpriteAnimation::SetFever(bool value) {
  IsRandomPlayer = !value;
  OnAwakePlayAniName = value ? kIdle2 : "Idle_1";
  Play(OnAwakePlayAniName);
}

void SpriteAnimation::StopFirstSprite(std::string_view aniName) {
  const int clip = FindClip(aniName);
  if (clip >= 0 && !infos[static_cast<std::size_t>(clip)].list.empty()) {
    curSpriteInfoClip = clip;
    curSpriteInfo = 0;
  }
  // Without a current clip PlayFrame only gathers time, until Play finds a clip again.
  curInfo = -1;
}

// Appends to the clip's frames, each with the default duration, and does not replace those
// present. Init then renews the end times; the current frame is held by index, so growth of the
// list does not disturb it.
void SpriteAnimation::SetSprite(std::string_view aniName, const std::vector<Sprite>& sprites) {
  const int clip = FindClip(aniName);
  if (clip < 0) {
    return;
  }
  for (const Sprite& sprite : sprites) {
    AniSpriteInfo frame;
    frame.sprite = sprite;
    infos[static_cast<std::size_t>(clip)].list.push_back(std::move(frame));
  }
  Init();
}

// Summed from the frames and not read from TotalPlayTime, so it is right even before Init has run.
// An unknown clip logs a warning and counts as 0.
float SpriteAnimation::GetAniPlayTime(std::string_view aniName) const {
  const int clip = FindClip(aniName);
  if (clip < 0) {
    engine::Log().warn("Sprite animation on {} has no clip \"{}\"", Owner().Name(), aniName);
    return 0.0f;
  }
  float total = 0.0f;
  for (const AniSpriteInfo& frame : infos[static_cast<std::size_t>(clip)].list) {
    total += frame.frameTime;
  }
  return total;
}

std::string SpriteAnimation::CurAniName() const {
  const AnimationInfo* clip = CurInfo();
  return clip == nullptr ? std::string() : clip->aniName;
}

std::string SpriteAnimation::GetFirstAniName() const {
  return infos.empty() ? std::string() : infos.front().aniName;
}

void SpriteAnimation::ShowAni() {
  if (engine::AnimatorComponent* animator = managerAni.Get()) {
    animator->Play("Show", -1, 0.0f);
  }
}

// Waits kWaitOneFrameSeconds, half a second, rather than a single frame. The callback is passed as
// a parameter and not captured, because a coroutine keeps its parameters in its own frame, while
// captures would vanish with the temporary lambda before the wait ends.
void SpriteAnimation::WaitOneFrame(std::function<void()> callback) {
  StartRoutine([](std::function<void()> done) -> engine::Routine {
    co_await engine::WaitSecondsRealtime(kWaitOneFrameSeconds);
    if (done) {
      done();
    }
  }(std::move(callback)));
}
