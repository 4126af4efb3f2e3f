// The settings popup through the booted game: opened from the HUD, its switches and language
// list, the restore button, and the choices kept across a restart.

#include "ui/screens/options/popup_option.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "core/root/game_root.h"
#include "core/root/game_root_fixture.h"
#include "core/sound/sound_player.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/silent_audio.h"
#include "engine/core/scene_object.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/dropdown.h"
#include "engine/ui/widgets/text.h"
#include "engine/ui/widgets/toggle.h"
#include "masterdata/derived/localize_extention.h"
#include "platform/in_app_purchase_manager.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "systems/shop_system.h"
#include "ui/framework/components/loading.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/hud/hud_fixture.h"

namespace {

using game_root_testing::RootBoot;
using hud_testing::HudTotalTest;

// Goes through the toggle's click handler, as a player's tap does, so the value flips from
// whatever it was instead of being set.
void Tap(engine::Toggle& toggle) {
  engine::PointerEventData event;
  toggle.OnPointerClick(event);
}

void Frames(RootBoot& boot, int count) {
  for (int frame = 0; frame < count; ++frame) {
    boot.Frame();
  }
}

// The popup as a player opens it: the HUD's settings button on a stage that has it.
PopupOption* OpenFromHud(RootBoot& boot, HUDTotal& hud) {
  // Invokes the button's listeners directly; no pointer position is involved, so the button's
  // place on the screen plays no part.
  hud.MenuBtn->OnClick().Invoke();
  Frames(boot, 40);  // loaded, shown and at rest
  return boot.Root().UISystem().GetUI<PopupOption>();
}

class PopupOptionTest : public HudTotalTest {
 protected:
  // Returns null after recording a failure when the HUD did not start, so callers assert on the
  // result. EXPECT is used because a fatal assertion cannot stand in a function that returns a
  // value.
  PopupOption* Open() {
    HUDTotal* hud = StartPlay(2);
    EXPECT_NE(hud, nullptr);
    return hud != nullptr ? OpenFromHud(boot, *hud) : nullptr;
  }
  static bool Usable(const engine::Button& button) { return button.Interactable(); }
  // Empty when there is no toast popup or it has no text part. It reads the text whether or not
  // the toast is still showing.
  std::string ToastText() {
    PopupToastmessage* toast = boot.Root().UISystem().GetUI<PopupToastmessage>();
    return toast != nullptr && toast->desc ? toast->desc->String() : std::string();
  }
  // A cover that does not exist counts as down, the same as one that is inactive.
  bool CoverUp() {
    const ::Loading* cover = boot.Root().Loading.Get();
    return cover != nullptr && cover->Owner().ActiveInHierarchy();
  }
};

TEST_F(PopupOptionTest, TheHudsSettingsButtonOpensItWithTheSavedChoices) {
  // The four switches alternate between off and on, so a toggle wired to its neighbour's setting
  // would show the wrong state.
  User().Bgm = false;
  User().Effect = true;
  User().Vib = false;
  User().SlowGraphic = true;
  User().Language = Config::Language::es;
  PopupOption* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_FALSE(popup->MusicToggle->IsOn());
  EXPECT_TRUE(popup->SoundToggle->IsOn());
  EXPECT_FALSE(popup->VibToggle->IsOn());
  EXPECT_TRUE(popup->GraphicToggle->IsOn());
  ASSERT_EQ(popup->langDropdown->Options().size(), 5u);
  // The dropdown's position is the language's numeric value, so reordering either the entries or
  // the enum breaks this.
  EXPECT_EQ(popup->langDropdown->Value(), static_cast<int>(Config::Language::es));
  // The entries in the order of the language values, each in its own language.
  EXPECT_EQ(popup->langDropdown->Options()[0], "English");
  EXPECT_EQ(popup->langDropdown->Options()[2], "日本語");
  // rfind with a start of 0 can match at the very beginning or not at all, which makes this a
  // prefix test; the version that follows is left open.
  EXPECT_EQ(popup->versionInfo->String().rfind("version : ", 0), 0u);
}

TEST_F(PopupOptionTest, ALanguageChangeRewritesTheOpenTextsAtOnce) {
  User().Language = Config::Language::en;
  PopupOption* popup = Open();
  ASSERT_NE(popup, nullptr);
  // The same text object is read before and after the change, so the new string proves it was
  // rewritten in place and not by reopening the popup.
  const engine::Text* title =
      popup->Owner().FindChild("Panel/Header/Title")->GetComponent<engine::Text>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->String(), "Settings");
  // No frame runs between this and the checks below, so the change handler has to store the
  // language and rewrite the texts within the call.
  popup->langDropdown->SetValue(static_cast<int>(Config::Language::ja));
  EXPECT_EQ(User().Language, Config::Language::ja);
  EXPECT_EQ(title->String(), "設定");
  EXPECT_EQ(popup->restoreBtn->Owner().FindChild("Label")->GetComponent<engine::Text>()->String(),
            "購入の復元");
  EXPECT_EQ(popup->langDropdown->Value(), static_cast<int>(Config::Language::ja));
}

TEST_F(PopupOptionTest, TheRestoreButtonIsUsableAgainAfterEveryAnswer) {
  // ownNoAds both decides whether a purchase is made first and gives the expected record and
  // no-ads state afterwards.
  struct Case {
    const char* what;
    bool ownNoAds;
    const char* toastKey;
  };
  // The order matters: all cases share one store and one popup, so the case with nothing to
  // restore has to come before the first purchase.
  const Case cases[] = {
      {"nothing to restore", false, "str_restore_fail"},
      {"no-ads owned", true, "str_restore_success"},
      {"a second try after a success", true, "str_restore_success"},
  };
  PopupOption* popup = Open();
  ASSERT_NE(popup, nullptr);
  Varnholt::InAppPurchaseManager* store = boot.Root().InAppPurchaseManager.Get();
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->IsInitialized());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.ownNoAds) {
      // The callback writes into this local by reference, so the frames that may deliver the
      // answer run while it is still in scope.
      std::string transaction;
      store->BuyProductID(
          Varnholt::InAppPurchaseManager::NoAds_productID, 0,
          [&transaction](auto, const auto& purchase) { transaction = purchase.transactionId; });
      Frames(boot, 5);
      store->ConfirmPurchase(transaction);
      // As on a new device: the store still knows the purchase, the player data does not.
      std::erase(User().BuyInappIds, Varnholt::InAppPurchaseManager::NoAds_productID);
    }
    popup->restoreBtn->OnClick().Invoke();
    Frames(boot, 3);
    // The button, the restoring flag and the loading cover must all be released, after a failed
    // restore as well as a successful one.
    EXPECT_TRUE(Usable(*popup->restoreBtn));
    EXPECT_FALSE(popup->IsRestoring());
    EXPECT_FALSE(CoverUp());
    EXPECT_EQ(ToastText(), UiTables::Text(c.toastKey));
    const bool recorded =
        std::find(User().BuyInappIds.begin(), User().BuyInappIds.end(),
                  Varnholt::InAppPurchaseManager::NoAds_productID) != User().BuyInappIds.end();
    // The product was erased from the player data just above, so finding it here means the restore
    // itself put it back.
    EXPECT_EQ(recorded, c.ownNoAds);
    EXPECT_EQ(boot.Root().ShopSystem().NoAds, c.ownNoAds);
    Frames(boot, 200);  // the toast has gone
  }
}

// The switches, the battery saver and the language are kept in the save: a new start of the
// game on the same save shows them and plays by them.
TEST(PopupOptionRestart, TheChoicesAreSavedAndAppliedAfterARestart) {
  // Declared outside both boots because the two starts share it and it has to outlive each of
  // them.
  engine::SilentAudio audio;
  engine::SetAudioBackend(&audio);
  // Kept outside the boot's own data folder, so the second start can take its save from here.
  const std::filesystem::path saved =
      std::filesystem::temp_directory_path() / "popup_option_restart_Master.dat";
  {
    RootBoot boot;
    ASSERT_TRUE(boot.Boot());
    UserDataSystem& user = boot.Root().UserData();
    // The taps below flip values, so the expected results after the restart hold only from this
    // starting state: three switches on and the battery saver off.
    ASSERT_TRUE(user.Bgm && user.Effect && user.Vib && !user.SlowGraphic);
    // The stage is chosen before the mode loads its UI, so the HUD comes up for stage 2, the stage
    // the other tests open the popup on.
    user.CurMode->GetStageData().StageIdx = 2;
    engine::Handle<InGameMode> mode = &boot.runtime.CreateObject("Mode").AddComponent<InGameMode>();
    mode->LoadUI();
    Frames(boot, 5);
    HUDTotal* hud = boot.Root().UISystem().GetUI<HUDTotal>();
    ASSERT_NE(hud, nullptr);
    PopupOption* popup = OpenFromHud(boot, *hud);
    ASSERT_NE(popup, nullptr);
    Tap(*popup->MusicToggle);
    Tap(*popup->SoundToggle);
    Tap(*popup->VibToggle);
    Tap(*popup->GraphicToggle);
    popup->langDropdown->SetValue(static_cast<int>(Config::Language::ja));
    // Applied at once, before any restart.
    EXPECT_TRUE(audio.MusicMuted());
    EXPECT_EQ(boot.runtime.TargetFrameRate(), 30);
    Frames(boot, 60);  // the debounced save is written
    // Copied while the first boot still stands; overwriting lets a copy left by an earlier run be
    // replaced.
    std::filesystem::copy_file(boot.data.Path() / "Master.dat", saved,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The shared audio is still muted from the first boot. Clearing that makes the mute checked
  // below the work of the second start.
  audio.SetMusicMuted(false);
  {
    RootBoot boot;
    // The save has to be in place before Boot reads it. Without an overwrite option copy_file
    // fails on an existing target, so the new data folder must not hold a save yet.
    std::filesystem::copy_file(saved, boot.data.Path() / "Master.dat");
    ASSERT_TRUE(boot.Boot());
    const UserDataSystem& user = boot.Root().UserData();
    EXPECT_FALSE(user.Bgm);
    EXPECT_FALSE(user.Effect);
    EXPECT_FALSE(user.Vib);
    EXPECT_TRUE(user.SlowGraphic);
    EXPECT_EQ(user.Language, Config::Language::ja);
    // Played by: the music muted, effects silent, 30 frames a second, texts in Japanese.
    EXPECT_TRUE(audio.MusicMuted());
    SoundPlayer* sound = SoundPlayer::Instance();
    ASSERT_NE(sound, nullptr);
    // Counted before the sound is asked for: with effects off, playing one must not add a source,
    // so the count stays the same.
    const std::size_t sources = sound->CachedSourceCount();
    sound->PlaySound("effect_button");
    EXPECT_EQ(sound->CachedSourceCount(), sources);
    EXPECT_EQ(boot.runtime.TargetFrameRate(), 30);
    EXPECT_EQ(Varnholt::LocalizeExtention::CurrentLanguage(), Config::Language::ja);
    EXPECT_EQ(UiTables::Text("str_popup_option_title"), "設定");
  }
  std::filesystem::remove(saved);
  // Detached before the local audio object goes out of scope, so that the engine is not left
  // pointing at a destroyed backend.
  engine::SetAudioBackend(nullptr);
}

}  // namespace
