/*
 * Checks Materials as a keyed table: Load builds it from materialDatas, GetMaterial answers by
 * key, and a repeated key fails the load with nothing left to find, not even the first entry.
 */
#include "core/materials.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"

namespace {

TEST(Materials, LooksUpByKeyAndMissesAreEmpty) {
  Materials materials;
  materials.materialDatas = {{"effectGetCash", {"Mat_GetCash"}},
                             {"effectGetCashEvent", {"Mat_GetCash_Event"}},
                             {"GrayScaleFacility", {"Mat_Gray"}}};
  ASSERT_TRUE(materials.Load());
  EXPECT_EQ(materials.GetMaterial("effectGetCashEvent"), MaterialRef{"Mat_GetCash_Event"});
  EXPECT_EQ(materials.GetMaterial("GrayScaleFacility"), MaterialRef{"Mat_Gray"});
  // Differs from a stored key in letter case alone, so keys are matched exactly.
  EXPECT_EQ(materials.GetMaterial("effectgetcash"), std::nullopt);
  EXPECT_EQ(materials.GetMaterial(""), std::nullopt);
}

TEST(Materials, RepeatedKeyFailsTheLoadAndLeavesNothing) {
  engine::SetLogLevel(spdlog::level::off);
  Materials materials;
  materials.materialDatas = {{"effectGetCash", {"A"}}, {"effectGetCash", {"B"}}};
  EXPECT_FALSE(materials.Load());
  EXPECT_EQ(materials.GetMaterial("effectGetCash"), std::nullopt);
  engine::SetLogLevel(spdlog::level::info);
}

}  // namespace
