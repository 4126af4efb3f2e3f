/*
 * Evaluates each curve in one shared table at its ends, at two inner points and outside the pass,
 * then sweeps it in hundredths to see that it never falls. The same table drives the round trip
 * from curve to name and back, so a row added to it is covered by all three tests.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct EaseCase {
  Ease ease;
  float quarter;
  float half;
};

// Reference values of the textbook curves at a quarter and at half way.
constexpr EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.5f},           {Ease::InQuad, 0.0625f, 0.25f},
    {Ease::OutQuad, 0.4375f, 0.75f},       {Ease::InOutQuad, 0.125f, 0.5f},
    {Ease::InQuart, 0.00390625f, 0.0625f}, {Ease::OutQuart, 0.68359375f, 0.9375f},
    {Ease::InOutQuart, 0.03125f, 0.5f},    {Ease::InExpo, 0.0055242717f, 0.03125f},
};

TEST(EaseTest, CurvesHitTheirEndsAndReferencePoints) {
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(EaseName(c.ease));
    // The ends are compared exactly because the plain InExpo formula, 2^(10(t-1)), gives about
    // 0.00098 at 0, and a tween would then jump as it starts.
    EXPECT_EQ(EvaluateEase(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.25f), c.quarter, 1e-6f);
    EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.half, 1e-6f);
    // Progress outside the pass is held at the ends rather than overshooting.
    EXPECT_EQ(EvaluateEase(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(c.ease, 1.5f), 1.0f);
  }
}

TEST(EaseTest, CurvesNeverRunBackwards) {
  for (const EaseCase& c : kEaseCases) {
    SCOPED_TRACE(EaseName(c.ease));
    float previous = 0.0f;
    for (int i = 1; i <= 100; ++i) {
      const float value = EvaluateEase(c.ease, static_cast<float>(i) / 100.0f);
      EXPECT_GE(value, previous);
      previous = value;
    }
  }
}

TEST(EaseTest, NamesFromContentFilesParse) {
  for (const EaseCase& c : kEaseCases) {
    EXPECT_EQ(ParseEase(EaseName(c.ease)), c.ease);
  }
  // An unknown spelling gives nullopt, not a default curve.
  EXPECT_EQ(ParseEase("outquart"), std::nullopt);
  EXPECT_EQ(ParseEase(""), std::nullopt);
}

}  // namespace
}  // namespace engine
