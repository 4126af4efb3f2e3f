/*
 * Checks that the pool counts the holders of an id, offers the smallest free one and forgets
 * everything when cleared, for ids from -4 up to 90000.
 */
#include "playerdata/records/owned_id_pool.h"

#include <gtest/gtest.h>

namespace {

// A load clears the pool and adds the wardrobe's ids again; whatever the pool held before, it
// must then know exactly the new ids.
TEST(OwnedIdPool, AClearedPoolKnowsOnlyWhatIsAddedAfter) {
  const struct Case {
    const char* name;
    int largestBefore;
  } cases[] = {
      {"small wardrobe", 40},
      {"range kept zeroed", 4000},
      {"range given back", 60000},
      {"ids past the counted range", 70000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedIdPool pool;
    // Steps of 7 leave gaps: up to 40 this adds 1, 8, 15, 22, 29 and 36, and the largest id
    // follows by itself.
    for (int id = 1; id <= c.largestBefore; id += 7) {
      pool.Add(id);
    }
    pool.Add(c.largestBefore);
    pool.Clear();
    EXPECT_FALSE(pool.Contains(1));
    EXPECT_FALSE(pool.Contains(c.largestBefore));
    EXPECT_EQ(pool.SmallestFree(), 1);

    EXPECT_TRUE(pool.AddIfAbsent(2));
    EXPECT_FALSE(pool.AddIfAbsent(2)) << "an id in use is not added twice";
    EXPECT_TRUE(pool.AddIfAbsent(1));
    EXPECT_TRUE(pool.AddIfAbsent(c.largestBefore + 5));
    EXPECT_FALSE(pool.AddIfAbsent(c.largestBefore + 5));
    // 1 and 2 are taken again, so 3 is next; the large id added above does not matter.
    EXPECT_EQ(pool.SmallestFree(), 3);
    pool.Remove(1);
    EXPECT_EQ(pool.SmallestFree(), 1);
    pool.Remove(c.largestBefore + 5);
    EXPECT_FALSE(pool.Contains(c.largestBefore + 5));
  }
}

TEST(OwnedIdPool, RepeatsAreCountedUntilTheLastHolderGoes) {
  for (const int id : {3, 5000, 90000, -4}) {
    SCOPED_TRACE(id);
    OwnedIdPool pool;
    pool.Add(id);
    pool.Add(id);
    // The refused add must not count as a holder, or the two removes below would still leave one.
    EXPECT_FALSE(pool.AddIfAbsent(id));
    pool.Remove(id);
    EXPECT_TRUE(pool.Contains(id));
    pool.Remove(id);
    EXPECT_FALSE(pool.Contains(id));
    EXPECT_TRUE(pool.AddIfAbsent(id));
  }
}

}  // namespace
