/*
 * Pins the exact text of formed keys: numbers are appended in plain decimal without padding, and a
 * negative one keeps its sign.
 */
#include <gtest/gtest.h>

#include "src/data/pref_keys.h"

namespace {

TEST(pref_keys, formed_keys_append_the_plain_stage_number_or_the_skin_code) {
  EXPECT_EQ(pref_keys::time_score(10), "timeScore10");
  EXPECT_EQ(pref_keys::time_score(7), "timeScore7");
  EXPECT_EQ(pref_keys::time_score(-2), "timeScore-2");
  EXPECT_EQ(pref_keys::skin("7"), "skin_7");
  EXPECT_EQ(pref_keys::skin("car_red"), "skin_car_red");
}

}  // namespace
