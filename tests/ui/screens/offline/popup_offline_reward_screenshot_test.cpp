// The offline reward as drawn in the window, in English and in Japanese.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/ability_data.h"
#include "systems/ability_system.h"
#include "ui/screens/booted_screen_fixture.h"
#include "ui/screens/offline/popup_offline_reward.h"

namespace {

using screens_testing::BootedScreenTest;

// Opens one offline reward per language and checks position, colours, texts and gauge on a single
// picture. Language, machines and both offline abilities are set up before the popup opens,
// because its contents are filled from them. The case's name goes into both the picture's name and
// the test's name, so it must be unique and fit for both.
struct LanguageCase {
  const char* name;
  Config::Language language;
};

class OfflineRewardShot : public BootedScreenTest,
                          public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(OfflineRewardShot, TheRewardTimeAndButtonsStandOnThePanel) {
  SetLanguage(GetParam().language);
  // Earning machines are needed for an amount other than zero, which is checked further down.
  Machines(10);
  for (const auto type :
       {AbilitySystem::AbilityType::OfflineRewardValue, AbilitySystem::AbilityType::OfflineTime}) {
    auto record = std::make_shared<AbilityData>();
    // Idx and Level are filled in before Create and before the record is added, so the popup finds
    // finished abilities.
    record->Idx = static_cast<int>(type);
    record->Level = 5;
    record->Create();
    User().AbilityData.Add(record);
  }
  // Level 5 stretches the maximum of 7200 seconds by 1.5 to 10800, so 5400 seconds is exactly half
  // of it.
  PopupOfflineReward* popup =
      Open<PopupOfflineReward>([](PopupOfflineReward* shown) { shown->Set(5400); });
  ASSERT_NE(popup, nullptr);
  const screentest::Picture shot = Shoot(std::string("offline_reward_") + GetParam().name);
  ASSERT_TRUE(shot.Loaded());

  const auto* panel = At<engine::Image>(popup, "Panel");
  const auto* dimmer = At<engine::Image>(popup, "Dimmer");
  const std::optional<engine::Rect> box = Place(panel);
  ASSERT_TRUE(box.has_value());
  // The point (360, 640) is the middle of an area 720 wide and 1280 high; one unit of rounding is
  // allowed.
  EXPECT_NEAR(box->Center().x, 360.0f, 1.0f);
  EXPECT_NEAR(box->Center().y, 640.0f, 1.0f);
  // The expected colour is worked out by laying the dimmer over the floor, so it follows a change
  // of either.
  const engine::Color dimmed = screentest::Over(dimmer->Color(), screens_testing::kFloor);
  // The floor beside the panel, clear of the HUD's buttons, is darkened.
  EXPECT_TRUE(screentest::Shows(shot, {0.0f, 420.0f, box->x, 400.0f}, dimmed))
      << "beside the panel";
  // The sample is a 40 by 40 patch just inside the left edge, 110 below the top. It has to hit
  // bare panel, so content moved there would fail this check.
  EXPECT_TRUE(
      screentest::Shows(shot, {box->x + 4.0f, box->y + 110.0f, 40.0f, 40.0f}, panel->Color()))
      << "the panel's own colour";

  const auto* header = At<engine::Image>(popup, "Panel/Header");
  const auto* card = At<engine::Image>(popup, "Panel/RewardCard");
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, "Panel/Header/Title"), header));
  EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, "Panel/Desc"), panel));
  EXPECT_TRUE(TextFits(shot, popup->RewardText.Get(), card));
  // A zero would fit the card just as well, so the fit alone does not prove that an amount is
  // shown.
  EXPECT_NE(popup->RewardText->String(), "0");
  EXPECT_TRUE(TextFits(shot, popup->TimeText.Get(), panel));
  EXPECT_TRUE(TextFits(shot, popup->MaxTimeText.Get(), panel));
  EXPECT_TRUE(TextFits(shot, popup->AbilityText.Get(), panel));
  EXPECT_TRUE(TextFits(shot, popup->AbilityTimeText.Get(), panel));
  EXPECT_TRUE(Drawn(shot, At<engine::Image>(popup, "Panel/RewardCard/MoneyIcon"), card->Color()));
  EXPECT_TRUE(Drawn(shot, At<engine::Image>(popup, "Panel/Abilities/AbilityObj/Frame/Icon"),
                    panel->Color()));
  // Half the time of the maximum: the gauge's fill reaches about half way.
  const auto* fill = At<engine::Image>(popup, "Panel/Time/RewardTimeProgress/FillArea/Fill");
  const std::optional<engine::Rect> filled = Place(fill);
  const std::optional<engine::Rect> track =
      Place(At<engine::Image>(popup, "Panel/Time/RewardTimeProgress"));
  ASSERT_TRUE(filled && track);
  // The fill is compared with the track's width, not with a fixed length; shares from 0.48 to 0.52
  // pass.
  EXPECT_NEAR(filled->width / track->width, 0.5f, 0.02f);
  for (const char* button : {"Panel/CollectBtn", "Panel/DoubleBtn"}) {
    SCOPED_TRACE(button);
    const auto* image = At<engine::Image>(popup, button);
    // The label's path is built from the button's, for example "Panel/CollectBtn/Label".
    EXPECT_TRUE(TextFits(shot, At<engine::Text>(popup, std::string(button) + "/Label"), image));
    const std::optional<engine::Rect> place = Place(image);
    ASSERT_TRUE(place.has_value());
    // The label covers part of the button, so just over half of the area near its own colour is
    // enough.
    EXPECT_GT(shot.ShareNear(image->Color(), *place, 3), 0.5) << "the button's own colour";
  }
}

// The last argument turns each case into the test's suffix, "en" or "ja".
INSTANTIATE_TEST_SUITE_P(Languages, OfflineRewardShot,
                         ::testing::Values(LanguageCase{"en", Config::Language::en},
                                           LanguageCase{"ja", Config::Language::ja}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
