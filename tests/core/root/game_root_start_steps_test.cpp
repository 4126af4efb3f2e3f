#include <gtest/gtest.h>

#include <string>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/root/snapshot_camera.h"
#include "core/sound/sound_player.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/log_capture.h"
#include "engine/core/scene_object.h"
#include "platform/in_app_purchase_manager.h"
#include "platform/plugin_system.h"
#include "platform/vh_platform_login_prop.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/flow/in_game_system.h"
#include "services/account/sign_in_service.h"

namespace {

using game_root_testing::RootBoot;

TEST(GameRootStartSteps, RootMakesItsSnapshotCameraAndFindsItsPurchaseComponent) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  GameRoot& root = boot.Root();

  ASSERT_NE(root.SnapshotCam.Get(), nullptr);
  const engine::SceneObject& camera = root.SnapshotCam->Owner();
  EXPECT_EQ(camera.Name(), "Snapshot Camera");
  EXPECT_EQ(camera.Parent(), &root.Owner());
  EXPECT_EQ(camera.LocalPosition(), (engine::Vec3{0.0f, 0.0f, -1.0f}));
  boot.Frame();
  EXPECT_EQ(root.SnapshotCam->Camera().Position(), camera.Position());

  ASSERT_NE(root.InAppPurchaseManager.Get(), nullptr);
  EXPECT_EQ(&root.InAppPurchaseManager->Owner(), &root.Owner());
}

// The start-up sign-in step takes the account the sign-in service kept from an earlier run.
TEST(GameRootStartSteps, SignInSetUpRestoresTheKeptAccount) {
  const std::pair<const char*, bool> cases[] = {{"never_signed_in", false},
                                                {"signed_in_before", true}};
  for (const auto& [name, signedIn] : cases) {
    SCOPED_TRACE(name);
    RootBoot boot;
    services::SignInService& signIn = boot.bundle->SignIn();
    if (signedIn) {
      std::string token;
      signIn.GoogleSignIn(
          false, [&token](services::ProviderSignInResult result) { token = result.token; });
      boot.Frame();
      ASSERT_FALSE(token.empty());
      signIn.SignInWithCredential({services::Provider::Google, token, {}, {}},
                                  [](services::AuthResult) {});
      boot.Frame();
      ASSERT_TRUE(signIn.CurrentUser().has_value());
    }
    ASSERT_TRUE(boot.Boot());
    const VhPlatformLoginProp& login = *boot.Root().PluginSystem().LoginProp;
    EXPECT_EQ(login.fUser, signIn.CurrentUser());
    EXPECT_EQ(login.fUser.has_value(), signedIn);
    EXPECT_EQ(login.state, VhPlatformLoginProp::LoginState::None);
  }
}

// What a new player's first save holds loads as it was written: nothing is repaired at the
// next start (the event stage not entered yet has the staff a stage starts with).
TEST(GameRootStartSteps, ANewPlayersFirstSaveNeedsNoRepairWhenLoaded) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  boot.Root().OnApplicationPause(true);
  GameRoot::Destroy();
  boot.runtime.Tick(0.0f);
  engine::testing::LogCapture log;
  ASSERT_TRUE(boot.Boot());
  EXPECT_FALSE(log.Contains("added as a new stage starts with"));
  EXPECT_NE(boot.Root().UserData().eventData->GetStageData().StaffDatas.Find(1), nullptr);
}

// The audio back end of the run, silent, so the device-change hook can be driven.
class SoundOnTheBootedRoot : public ::testing::Test {
 protected:
  SoundOnTheBootedRoot() { engine::SetAudioBackend(&audio); }
  ~SoundOnTheBootedRoot() override { engine::SetAudioBackend(nullptr); }

  engine::SilentAudio audio;
};

// New or returning, the player hears the music come back after an audio device change from
// the start on, before any stage change.
TEST_F(SoundOnTheBootedRoot, EveryStartListensForAudioDeviceChanges) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  {
    SCOPED_TRACE("new player");
    engine::testing::LogCapture log;
    audio.HandleDeviceChanged();
    EXPECT_TRUE(log.Contains("Device was changed"));
  }
  boot.Root().OnApplicationPause(true);
  GameRoot::Destroy();
  boot.runtime.Tick(0.0f);
  ASSERT_TRUE(boot.Boot());
  {
    SCOPED_TRACE("returning player");
    ASSERT_FALSE(boot.Root().UserData().CurMode->GetStageData().SlotState.Empty());
    engine::testing::LogCapture log;
    audio.HandleDeviceChanged();
    EXPECT_TRUE(log.Contains("Device was changed"));
  }
}

// Leaving a stage forgets the positional sound sources placed on its objects, which go with it.
TEST_F(SoundOnTheBootedRoot, LeavingTheStageForgetsItsPositionalSources) {
  RootBoot boot;
  ASSERT_TRUE(boot.Boot());
  boot.Frames(1.0f);  // the stage's scene is up
  GameRoot& root = boot.Root();
  engine::SceneObject& floor = boot.runtime.CreateObject("InGameRestaurant");
  root.InGameSystem().RegisteInGame(&floor.AddComponent<InGameRestaurant>());
  engine::SceneObject& desk = floor.CreateChild("desk");

  SoundPlayer* sound = SoundPlayer::Instance();
  ASSERT_NE(sound, nullptr);
  sound->SpacePlaySound("effect_cook", desk.GetHandle());
  for (int frame = 0; frame < 5 && sound->CachedSpaceSourceCount() == 0; ++frame) {
    boot.Frame();
  }
  ASSERT_EQ(sound->CachedSpaceSourceCount(), 1u);

  root.InGameSystem().ChangeInGameMode(GameType::Main, /*isForce=*/true, {});
  EXPECT_EQ(sound->CachedSpaceSourceCount(), 0u);
  boot.Frame();
  EXPECT_EQ(root.CurGameType, GameType::Main);
}

}  // namespace
