// The event system: hit tests, clicks, drags, scroll views and who a press belongs to.
#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_view.h"
#include "src/ui/ui_pointerState.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

class events : public ui_fixture {
 protected:
  events() { root = make_canvas(); }
  object* root = nullptr;
};

TEST_F(events, the_top_most_element_takes_the_press_inside_the_clips) {
  eng::button* under = button(root, "under", {0.5f, 0.5f}, {300, 300});
  eng::button* over = button(root, "over", {0.5f, 0.5f}, {100, 100});
  // A clipped child sticking out of its masked parent is neither drawn nor hit outside it.
  object* masked = rect(root, "masked", {0, 0}, {100, 100});
  masked->add_component<rect_mask>();
  eng::button* outside = button(masked, "outside", {0, 0}, {100, 100}, {0, 150});
  object* cover = box(root, "cover", {0, 0}, {100, 100}, {0, 150}, {0, 0, 0, 0});  // invisible, still blocks
  cover->get_component<image>()->raycast_target = false;                           // ... unless told not to

  tap({360, 640});
  EXPECT_EQ(over->click_count(), 1);
  EXPECT_EQ(under->click_count(), 0);
  tap({360 + 120, 640});
  EXPECT_EQ(under->click_count(), 1);
  tap({50, 200});
  EXPECT_EQ(outside->click_count(), 0);
  EXPECT_EQ(ui().hit_test({50, 200}), nullptr);
}

TEST_F(events, a_covered_hidden_or_not_interactable_button_does_not_click) {
  eng::button* b = button(root, "b", {0.5f, 0.5f}, {200, 200});
  b->interactable = false;
  tap(centre_of(b->owner()));
  EXPECT_EQ(b->click_count(), 0);
  EXPECT_EQ(b->state(), button_state::disabled);
  b->interactable = true;
  auto* group = root->add_component<canvas_group>();
  group->interactable = false;
  tap(centre_of(b->owner()));
  EXPECT_EQ(b->click_count(), 0);
  group->interactable = true;
  object* cover = box(root, "cover", {0.5f, 0.5f}, {400, 400});
  tap({360, 640});
  EXPECT_EQ(b->click_count(), 0);
  cover->set_active(false);
  tap({360, 640});
  EXPECT_EQ(b->click_count(), 1);
}

TEST_F(events, press_then_release_elsewhere_is_no_click_and_the_press_shows_and_scales) {
  eng::button* b = button(root, "b", {0.5f, 0.5f}, {200, 120});
  int heard = 0;
  b->add_listener([&] { ++heard; });
  b->on_click = {".set_active false"};
  input.touch_down({360, 640});
  frames(1);
  EXPECT_EQ(b->state(), button_state::pressed);
  EXPECT_EQ(b->owner()->get_component<image>()->state_tint, b->pressed_color);
  frames(10);
  EXPECT_NEAR(b->owner()->local_scale().x, b->pressed_scale, 1e-3f);
  input.touch_move({360, 900});
  frames(1);
  input.touch_up();
  frames(20);
  EXPECT_EQ(b->click_count(), 0);
  EXPECT_NEAR(b->owner()->local_scale().x, 1, 1e-3f);
  tap({360, 640});
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(b->owner()->active_self());  // the action list ran
}

TEST_F(events, a_drag_in_a_scroll_view_moves_its_content_and_takes_the_press_from_the_button) {
  object* view = box(root, "view", {0.5f, 0.5f}, {400, 400});
  view->add_component<rect_mask>();
  auto* sv = view->add_component<scroll_view>();
  object* content = rect(view, "content", {0, 0}, {400, 1200});
  sv->content = ui_rect::of(content);
  eng::button* item = button(content, "item", {0, 0}, {400, 200});
  const vec2 c = centre_of(item->owner());
  input.touch_down(c);
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    input.touch_move(c - vec2(0, 20.0f * float(i)));
    frames(1);
  }
  EXPECT_TRUE(sv->dragging());
  EXPECT_EQ(item->state(), button_state::normal);  // the drag took the press
  input.touch_up();
  frames(1);
  EXPECT_EQ(item->click_count(), 0);
  EXPECT_LT(sv->content_position().y, -150);
  // Inertia carries it on, then it stops, inside its range.
  const float at_release = sv->content_position().y;
  seconds(0.2);
  EXPECT_LT(sv->content_position().y, at_release);
  seconds(6);
  EXPECT_EQ(sv->velocity(), vec2(0));
  EXPECT_GE(sv->content_position().y, -800);
  const float resting = sv->content_position().y;
  frames(10);
  EXPECT_EQ(sv->content_position().y, resting);
}

TEST_F(events, content_dragged_past_its_edge_springs_back) {
  object* view = box(root, "view", {0.5f, 0.5f}, {400, 400});
  auto* sv = view->add_component<scroll_view>();
  object* content = rect(view, "content", {0, 0}, {400, 1200});
  sv->content = ui_rect::of(content);
  input.touch_down({360, 500});
  frames(1);
  input.touch_move({360, 700});
  frames(1);
  input.touch_move({360, 800});
  frames(1);
  const float pulled = sv->content_position().y;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 300);  // the rubber band gives less than the finger moved
  input.touch_up();
  seconds(1.5);
  EXPECT_NEAR(sv->content_position().y, 0, 0.5f);
}

TEST_F(events, a_press_on_ui_belongs_to_the_ui_until_release_and_the_mouse_never_counts) {
  eng::button* b = button(root, "b", {0.5f, 0}, {200, 200}, {0, 100});
  const vec2 on = centre_of(b->owner()), off{360, 1000};
  EXPECT_FALSE(ui_pointerState::isPointerOnUI());
  // Two touches, one on the button and one on the open stage: over the UI.
  input.touch_down(off, 1);
  frames(1);
  EXPECT_FALSE(ui_pointerState::isPointerOnUI());
  input.touch_down(on, 2);
  frames(1);
  EXPECT_TRUE(ui_pointerState::isPointerOnUI());
  // Sliding off the button keeps the press the UI's; a press that began on the stage stays the game's.
  input.touch_move(off, 2);
  input.touch_move(on, 1);
  frames(1);
  EXPECT_TRUE(ui().is_pointer_over_ui(2));
  EXPECT_FALSE(ui().is_pointer_over_ui(1));
  // A touch that ended this frame still counts.
  input.touch_up(2);
  frames(1);
  EXPECT_TRUE(ui_pointerState::isPointerOnUI());
  frames(1);
  EXPECT_FALSE(ui_pointerState::isPointerOnUI());
  input.touch_up(1);
  frames(2);

  // The mouse on the button: never over the UI for the game, but the button works and the game does
  // not see the press.
  input.mouse_down(on);
  frames(1);
  EXPECT_FALSE(ui_pointerState::isPointerOnUI());
  EXPECT_FALSE(eng::input().pointer_held());
  EXPECT_FALSE(eng::input().pointer_pressed());
  input.mouse_up();
  frames(1);
  EXPECT_EQ(b->click_count(), 1);
  EXPECT_FALSE(eng::input().pointer_released());
  // The mouse on the stage is the game's press.
  input.mouse_down(off);
  frames(1);
  EXPECT_TRUE(eng::input().pointer_held());
  EXPECT_TRUE(eng::input().pointer_pressed());
  input.mouse_up();
  frames(1);
  EXPECT_TRUE(eng::input().pointer_released());
}

TEST_F(events, a_key_standing_in_for_the_mouse_never_clicks_what_is_under_it) {
  eng::button* b = button(root, "b", {0.5f, 0.5f}, {200, 200});
  input_event e{input_event::kind::pointer_down, pointer_source::mouse, 0, {360, 640}, true};
  push_input_event(e);
  frames(1);
  EXPECT_TRUE(eng::input().pointer_held());
  push_input_event({input_event::kind::pointer_up, pointer_source::mouse, 0, {360, 640}, false});
  frames(1);
  EXPECT_EQ(b->click_count(), 0);
}

TEST_F(events, a_field_takes_typed_text_by_its_type_and_submits_it) {
  object* fo = box(root, "field", {0.5f, 0.5f}, {400, 100});
  auto* f = fo->add_component<input_field>();
  object* tv = fill(fo, "tx");
  f->text_view = tv->add_component<ui_text>();
  f->type = content_type::integer;
  f->character_limit = 4;
  object* sink = rect(root, "sink", {0, 0}, {10, 10});
  auto* sink_text = sink->add_component<ui_text>();
  f->on_submit = {"ui/sink.set_text"};
  tap(centre_of(fo));
  ASSERT_TRUE(f->focused());
  f->type_text("-1a2.3456");
  EXPECT_EQ(f->text, "-123");
  f->backspace();
  f->submit();
  EXPECT_FALSE(f->focused());
  EXPECT_EQ(sink_text->text, "-12");  // the submitted text is the action's argument
  // A press elsewhere ends an edit.
  tap(centre_of(fo));
  ASSERT_TRUE(f->focused());
  tap({10, 1270});
  EXPECT_FALSE(f->focused());
}

TEST_F(events, scroll_content_that_fits_its_children_grows_down_from_the_top_of_the_view) {
  object* view = box(root, "view", {0.5f, 0.5f}, {400, 300});
  view->set_active(false);
  auto* sv = view->add_component<scroll_view>();
  object* content = rect(view, "content", {0.5f, 0.5f}, {400, 10});
  auto* g = content->add_component<layout_group>();
  g->kind = layout_kind::grid;
  g->cell_size = {100, 100};
  g->fit_height = true;
  for (int i = 0; i < 10; ++i) rect(content, "c", {0, 0}, {1, 1});
  sv->content = ui_rect::of(content);
  view->set_active(true);
  frames(2);
  EXPECT_EQ(sv->content_position(), vec2(0));
  EXPECT_FLOAT_EQ(sv->content_box().h, 300);  // three rows of four
  EXPECT_NEAR(screen_of(content).y, screen_of(view).y, 0.01f);
}
