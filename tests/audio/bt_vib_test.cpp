/*
 * Checks the vibration switch against an in-memory preference store: each click here flips
 * option_vib, and only the click that turns it on plays a haptic. The fixture empties the played
 * list first, so the exact comparison sees this test's haptics alone.
 */
#include <gtest/gtest.h>

#include "engine/prefs/pref_store.h"
#include "src/audio/bt_vib.h"
#include "src/audio/util.h"
#include "tests/support/runtime_fixture.h"

namespace {

class vibration_option : public runtime_fixture {
 protected:
  vibration_option() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    util::clear_played();
  }
  // Members are destroyed after this body, so the global pointer is cleared while the store still
  // exists.
  ~vibration_option() override { eng::set_prefs(nullptr); }
  std::unique_ptr<eng::pref_store> store;
};

TEST_F(vibration_option, buzzes_only_when_switched_on) {
  auto* bt = rt.create("bt")->add_component<bt_vib>();
  EXPECT_TRUE(bt_vib::option_vib());  // on by default
  bt->OnClick();
  EXPECT_EQ(eng::prefs().get_int("option_vib", -1), 0);
  EXPECT_TRUE(util::played().empty());
  bt->OnClick();
  EXPECT_EQ(eng::prefs().get_int("option_vib", -1), 1);
  EXPECT_EQ(util::played(), (std::vector<haptic>{haptic::success}));
  eng::prefs().set_int("option_vib", 2);  // any other value reads off
  EXPECT_FALSE(bt_vib::option_vib());
}

}  // namespace
