// The boost toast as drawn in the window, in English and in Japanese.

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/screens/boost/popup_boost_toast.h"
#include "ui/screens/booted_screen_fixture.h"

namespace {

using screens_testing::BootedScreenTest;

// Draws the boost toast once for each language and measures the picture: the banner's place, the
// token's icon and whether the texts stay inside their boxes. A case sets its language before the
// toast opens, lets 30 frames pass and takes one shot. The widgets are then placed as they stand
// and compared with that shot, so no frame may run between the two.
struct LanguageCase {
  const char* name;
  Config::Language language;
};

class BoostToastShot : public BootedScreenTest,
                       public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(BoostToastShot, TheTokenItsMultipleAndItsTimeStandOnTheBanner) {
  SetLanguage(GetParam().language);
  Screens().OpenUI<PopupBoostToast>([](PopupBoostToast* toast) { toast->ShowUseToken(1, 100); }, {},
                                    true, -1);
  Frames(30);
  PopupBoostToast* toast = Screens().GetUI<PopupBoostToast>();
  ASSERT_NE(toast, nullptr);
  const screentest::Picture shot = Shoot(std::string("boost_toast_") + GetParam().name);
  ASSERT_TRUE(shot.Loaded());
  const auto* banner = At<engine::Image>(toast, "Banner");
  const std::optional<engine::Rect> box = Place(banner);
  ASSERT_TRUE(box.has_value());
  // 360 is half of the fixture's 720 pixel width. As y runs down, a lower edge under 640 of 1280
  // keeps the whole banner in the upper half.
  EXPECT_NEAR(box->Center().x, 360.0f, 1.0f);
  EXPECT_LT(box->YMax(), 640.0f) << "in the upper half, over the floor";
  EXPECT_TRUE(Drawn(shot, toast->icon.Get(), screentest::BodyColour(*banner)));
  const unsigned leftAligned = screentest::kRight | screentest::kTop | screentest::kBottom;
  EXPECT_TRUE(TextFits(shot, toast->title.Get(), banner, leftAligned));
  EXPECT_TRUE(TextFits(shot, toast->desc.Get(), banner, leftAligned));
  EXPECT_TRUE(TextFits(shot, toast->RemainTime.Get(), At<engine::Image>(toast, "Banner/TimePill")));
}

INSTANTIATE_TEST_SUITE_P(Languages, BoostToastShot,
                         ::testing::Values(LanguageCase{"en", Config::Language::en},
                                           LanguageCase{"ja", Config::Language::ja}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
