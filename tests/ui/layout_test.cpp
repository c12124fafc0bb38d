// Rectangles, canvas scaling, incremental layout and layout groups.
#include "engine/ui/canvas_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_screen.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;

namespace {
// Compares in screen pixels. The four checks are EXPECT, so a wrong x does not hide a wrong
// height, and the 0.01 leaves room for float rounding at scales such as 2340 / 1280.
void expect_rect(const screen_rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 0.01f) << what;
  EXPECT_NEAR(r.y, y, 0.01f) << what;
  EXPECT_NEAR(r.w, w, 0.01f) << what;
  EXPECT_NEAR(r.h, h, 0.01f) << what;
}
}  // namespace

class layout : public ui_fixture {};

// One screen of anchored elements at three screen shapes and every fitting mode.
TEST_F(layout, anchors_and_pivots_follow_the_screen_in_every_fitting_mode) {
  struct fit_case {
    float w, h;
    canvas_match m;
    // Screen pixels per canvas unit. The expected values follow from a 720 x 1280 reference: at
    // 1080 x 2340 the ratios are 1.5 and 1.828, and expand takes the smaller; at 1280 x 720 they
    // are 1.778 and 0.5625, and shrink takes the larger.
    float scale;
  } cases[] = {
      {720, 1280, canvas_match::expand, 1},
      {1080, 2340, canvas_match::expand, 1.5f},
      {1280, 720, canvas_match::expand, 0.5625f},
      {1080, 2340, canvas_match::height, 2340.0f / 1280},
      {1280, 720, canvas_match::width, 1280.0f / 720},
      {1280, 720, canvas_match::shrink, 1280.0f / 720},
  };
  for (const fit_case& c : cases) {
    const std::string what =
        std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)) + " " + enum_names(c.m)[int(c.m)];
    screen(c.w, c.h);
    object* root = make_canvas(c.m);
    object* top_left = rect(root, "tl", {0, 0}, {100, 50}, {10, 20});
    // Negative offsets pull inwards from the far corner. At 1080 x 2340 with scale 1.5 the left
    // edge is 1080 - 110 * 1.5 = 915 and the top is 2340 - 70 * 1.5 = 2235.
    object* bottom_right = rect(root, "br", {1, 1}, {100, 50}, {-10, -20});
    object* centre = rect(root, "c", {0.5f, 0.5f}, {200, 100});
    object* bar = root->add_child("bar");  // stretched along the top, 80 high
    auto* br = bar->add_component<ui_rect>();
    br->anchor_min = {0, 0};
    br->anchor_max = {1, 0};
    // Between stretched anchors the offsets are distances of the edges from their anchors, so the
    // width follows the screen: 1080 - 32 * 1.5 = 1032. Both y anchors are 0, which makes the 80
    // below the height.
    br->offset_min = {16, 0};
    br->offset_max = {-16, 80};
    const float s = c.scale, W = c.w, H = c.h;
    expect_rect(screen_of(top_left), 10 * s, 20 * s, 100 * s, 50 * s, what + " top left");
    expect_rect(screen_of(bottom_right), W - 110 * s, H - 70 * s, 100 * s, 50 * s, what + " bottom right");
    expect_rect(screen_of(centre), W / 2 - 100 * s, H / 2 - 50 * s, 200 * s, 100 * s, what + " centre");
    expect_rect(screen_of(bar), 16 * s, 0, W - 32 * s, 80 * s, what + " bar");
    rt.destroy(root);
    frames(1);
  }
}

TEST_F(layout, scale_and_position_of_the_object_move_the_element_and_its_children_about_the_pivot) {
  object* root = make_canvas();
  object* panel = rect(root, "panel", {0.5f, 0.5f}, {200, 100});
  object* child = rect(panel, "child", {0, 0}, {20, 20});
  panel->set_local_scale({0.5f, 0.5f, 1});
  // The pivot (centre) stays: the panel shrinks about 360, 640, and the child with it.
  expect_rect(screen_of(panel), 310, 615, 100, 50, "panel");
  expect_rect(screen_of(child), 310, 615, 10, 10, "child");
  // Scale goes back to 1 so that the move is measured alone: the panel's corner at 260, 590 shifts
  // by 30, -40 to 290, 550, and y grows downwards.
  panel->set_local_scale(vec3(1));
  panel->set_local_position({30, -40, 0});
  expect_rect(screen_of(child), 290, 550, 20, 20, "moved child");
}

TEST_F(layout, a_rectangle_s_version_moves_only_when_its_placement_changes) {
  object* root = make_canvas();
  object* a = rect(root, "a", {0, 0}, {100, 100});
  object* b = rect(a, "b", {1, 1}, {10, 10});
  object* other = rect(root, "other", {1, 0}, {50, 50});
  // The versions are read after a layout pass, so the first placement does not count as a change
  // in the frames that follow.
  ui().layout();
  const auto va = ui_rect::of(a)->version(), vb = ui_rect::of(b)->version(), vo = ui_rect::of(other)->version();
  frames(3);
  EXPECT_EQ(ui_rect::of(a)->version(), va);
  EXPECT_EQ(ui_rect::of(b)->version(), vb);
  ui_rect::of(a)->set_size({200, 100});
  ui().layout();
  EXPECT_NE(ui_rect::of(a)->version(), va);
  EXPECT_NE(ui_rect::of(b)->version(), vb);  // its parent moved under it
  EXPECT_EQ(ui_rect::of(other)->version(), vo);
  // A new screen size places everything again.
  screen(1080, 1920);
  ui().layout();
  EXPECT_NE(ui_rect::of(other)->version(), vo);
  // b hangs in the bottom right corner of a, now 200 x 100, so it starts at 190, 90 in canvas
  // units; 1080 x 1920 scales that by 1.5.
  expect_rect(screen_of(b), 1.5f * 190, 1.5f * 90, 15, 15, "b after the resize");
}

// Every pass places every rectangle; the version tells whether the placement came out different.
TEST_F(layout, the_version_changes_exactly_when_the_box_or_the_transform_does) {
  struct version_case {
    const char* what;
    // A plain function pointer: the lambdas below can capture nothing and must work through the
    // two objects passed in.
    void (*change)(object* a, object* b);
    bool a_changes, b_changes;
  } cases[] = {
      {"nothing", [](object*, object*) {}, false, false},
      // At scale 1 the pivot moves nothing.
      {"pivot at scale 1",
       [](object* a, object*) {
         ui_rect::of(a)->pivot = {0, 1};
       },
       false, false},
      {"position of the parent",
       [](object* a, object*) {
         a->set_local_position({10, 0, 0});
       },
       true, true},
      {"scale of the child",
       [](object*, object* b) {
         b->set_local_scale({0.5f, 0.5f, 1});
       },
       false, true},
      {"offset of the child", [](object*, object* b) { ui_rect::of(b)->offset_max.x += 1; }, false, true},
      {"enabled again",
       [](object*, object* b) {
         // The box ends up where it was and no layout runs in between, yet switching the rectangle
         // off and on must still give it a new version. The parent keeps its own.
         ui_rect::of(b)->set_enabled(false);
         ui_rect::of(b)->set_enabled(true);
       },
       false, true},
  };
  for (const version_case& c : cases) {
    object* root = make_canvas();
    object* a = rect(root, "a", {0, 0}, {100, 100});
    object* b = rect(a, "b", {1, 1}, {10, 10});
    ui().layout();
    const auto va = ui_rect::of(a)->version(), vb = ui_rect::of(b)->version();
    // A copy, so that the layout pass below cannot alter the value it is compared with.
    const screen_rect before = ui_rect::of(b)->screen();
    c.change(a, b);
    ui().layout();
    // Comparing the outcome with the flag catches both a missed change and a needless one.
    EXPECT_EQ(ui_rect::of(a)->version() != va, c.a_changes) << c.what;
    EXPECT_EQ(ui_rect::of(b)->version() != vb, c.b_changes) << c.what;
    // An unchanged version promises an unchanged rectangle, so anything that skips work on an
    // equal version would otherwise show a stale place.
    if (!c.b_changes) {
      EXPECT_EQ(ui_rect::of(b)->screen(), before) << c.what;
    }
    root->set_active(false);
  }
}

TEST_F(layout, groups_place_rows_columns_and_grids_and_fit_their_content) {
  object* root = make_canvas();
  object* col = rect(root, "col", {0, 0}, {300, 10});
  auto* g = col->add_component<layout_group>();
  g->kind = layout_kind::vertical;
  g->padding = {10, 20, 10, 20};
  g->spacing = {0, 5};
  g->fit_height = true;
  object* kids[3];
  // Heights are 40, 50 and 60. The centred anchors given here do not decide the place; the group
  // does.
  for (int i = 0; i < 3; ++i) kids[i] = rect(col, "k" + std::to_string(i), {0.5f, 0.5f}, {100, 40 + 10.0f * i});
  kids[1]->set_active(false);  // inactive children take no room
  ui().layout();
  // A second pass in a row: the fitted height and the places must hold when the layout runs again
  // on its own result.
  ui().layout();
  expect_rect(screen_of(kids[0]), 10, 20, 100, 40, "first");
  expect_rect(screen_of(kids[2]), 10, 65, 100, 60, "third, after the first");
  // Padding, first child, one gap, third child, padding: 145. The hidden child adds neither its 50
  // nor a second gap.
  EXPECT_FLOAT_EQ(ui_rect::of(col)->size().y, 20 + 40 + 5 + 60 + 20);

  object* grid = rect(root, "grid", {0, 0}, {330, 400}, {0, 300});
  auto* gg = grid->add_component<layout_group>();
  gg->kind = layout_kind::grid;
  // The cell size replaces the children's own 1 x 1. Three columns take 3 * 100 + 2 * 10 = 320 of
  // the 330; a fourth would need 430.
  gg->cell_size = {100, 50};
  gg->spacing = {10, 10};
  object* cells[7];
  for (int i = 0; i < 7; ++i) cells[i] = rect(grid, "c" + std::to_string(i), {0, 0}, {1, 1});
  ui().layout();
  // Three columns fit in 330: cell 4 is the second of the second row.
  expect_rect(screen_of(cells[4]), 110, 360, 100, 50, "grid cell 4");
  gg->constraint = grid_constraint::fixed_columns;
  // With two columns index 4 falls in row 4 / 2 = 2, column 0, so its top is 300 + 2 * (50 + 10) =
  // 420.
  gg->constraint_count = 2;
  ui().layout();
  expect_rect(screen_of(cells[4]), 0, 420, 100, 50, "two columns: cell 4 starts the third row");
}

TEST_F(layout, the_safe_area_element_keeps_inside_the_insets) {
  screen(1080, 2340);
  // Insets are in screen pixels, 132 at the top and 102 at the bottom, which leaves 2340 - 234 in
  // height.
  set_safe_insets({0, 132, 0, 102});
  object* root = make_canvas();
  object* safe = root->add_child("safe");
  safe->add_component<ui_rect>();
  safe->add_component<safe_area>();
  object* header = rect(safe, "header", {0.5f, 0}, {200, 100});
  expect_rect(screen_of(safe), 0, 132, 1080, 2340 - 234, "safe area");
  EXPECT_NEAR(screen_of(header).y, 132, 0.01f);
  // The canvas reports its safe area in canvas units, so the 132 pixels become 88 at scale 1.5.
  EXPECT_NEAR(root->get_component<canvas>()->safe_area().y, 132 / 1.5f, 0.01f);
}
