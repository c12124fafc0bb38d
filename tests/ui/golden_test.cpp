// Golden images of the toolkit's test panels (tests/assets/ui), drawn through the renderer's overlay.
#include "engine/render/font.h"
#include "engine/ui/scroll_view.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

class golden : public ui_fixture {
 protected:
  void SetUp() override {
    if (!font_library::get().available()) GTEST_SKIP() << "no fonts here (DejaVu Sans, WenQuanYi Micro Hei)";
  }
};

TEST_F(golden, a_nine_slice_button_in_its_three_states) {
  screen(360, 240);
  object* p = load("ui/test_buttons");
  ASSERT_NE(p, nullptr);
  object* pressed = p->find("row/pressed");
  input.touch_down(centre_of(pressed));  // held down through the capture
  frames(20);
  ASSERT_EQ(pressed->get_component<eng::button>()->state(), button_state::pressed);
  EXPECT_EQ(p->find("row/disabled")->get_component<eng::button>()->state(), button_state::disabled);
  expect_ui_golden("buttons", 360, 240);
}

TEST_F(golden, wrapped_text_in_the_eight_languages) {
  screen(360, 480);
  ASSERT_NE(load("ui/test_languages"), nullptr);
  frames(1);
  expect_ui_golden("languages", 360, 480);
}

TEST_F(golden, a_scroll_grid_clipped_to_its_view) {
  screen(360, 480);
  object* p = load("ui/test_scroll");
  ASSERT_NE(p, nullptr);
  frames(1);
  auto* sv = p->find("view")->get_component<scroll_view>();
  sv->set_content_position({0, -70});  // the first row half out at the top
  frames(1);
  expect_ui_golden("scroll", 360, 480);
}
