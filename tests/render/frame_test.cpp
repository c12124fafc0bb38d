// What the renderer gathers each frame, without GL: batching, culling, layers, camera order and
// mirroring, counted through the null backend.
#include "engine/core/component_registry.h"
#include "engine/core/field_access.h"
#include "engine/render/particle_system.h"
#include "engine/render/world_bend.h"
#include "tests/render/render_fixture.h"

using namespace eng;

class frame : public render_fixture {
 protected:
  // Makes the renderer on first use and draws one frame into the null backend, whose draw-call
  // count can then be read. The result is a reference to the renderer's own last frame, so check
  // it before building another.
  const render_frame& build(int w = 180, int h = 320) {
    rt.service<renderer>().draw_with(backend, w, h);
    return rt.service<renderer>().last_frame();
  }
  null_backend backend;
};

TEST_F(frame, a_course_of_a_thousand_boxes_is_a_few_draw_calls) {
  const template_ref a = mat({1, 0, 0, 1}), b = mat({0, 1, 0, 1}), c = mat({0, 0, 1, 1});
  // Ten columns, x from -5 to 4, by a hundred rows, z from 0 to 99: box 237 stands at x 2, z 23
  // and takes material a. The 200 mirrored boxes fill the columns x -5 and x 0.
  for (int i = 0; i < 1000; ++i) {
    object* o = mesh(mesh_kind::box, {float(i % 10) - 5, 0, float(i / 10)}, {1, 1, 1},
                     i % 3 == 0   ? a
                     : i % 3 == 1 ? b
                                  : c);
    // Every fifth box sits in a mirrored segment.
    if (i % 5 == 0) o->set_local_scale({-1, 1, 1});
  }
  add_camera({0, 5, -10}, {20, 0, 0}, {});
  add_sun({50, 30, 0}, {1, 1, 1, 1});
  const render_frame& f = build();
  ASSERT_EQ(f.passes.size(), 1u);
  // Colours travel with the instances: one batch per winding, and the same again for the shadow.
  EXPECT_EQ(f.passes[0].batches.size(), 2u);
  EXPECT_LE(backend.draw_calls(), 6u);
  // Guards the counts above: few draw calls would prove little if most of the boxes had been
  // culled.
  EXPECT_GT(f.passes[0].drawn, 500u);
}

TEST_F(frame, culls_what_the_camera_cannot_see) {
  const template_ref m = mat({1, 1, 1, 1});
  mesh(mesh_kind::box, {0, 0, 10}, {1, 1, 1}, m);    // ahead
  mesh(mesh_kind::box, {0, 0, -10}, {1, 1, 1}, m);   // behind
  mesh(mesh_kind::box, {80, 0, 10}, {1, 1, 1}, m);   // far to the side
  mesh(mesh_kind::box, {0, 0, 2000}, {1, 1, 1}, m);  // beyond the far plane
  object* off = mesh(mesh_kind::box, {0, 0, 12}, {1, 1, 1}, m);
  off->set_active(false);  // inactive objects are not listed at all
  add_camera({0, 0, 0}, {0, 0, 0}, {});
  const render_frame& f = build();
  EXPECT_EQ(f.passes[0].drawn, 1u);
  // Drawn and culled add up to 4, not 5, because the inactive box counts as neither.
  EXPECT_EQ(f.passes[0].culled, 3u);
}

TEST_F(frame, a_bent_world_moves_what_is_in_view) {
  const template_ref m = mat({1, 1, 1, 1});
  mesh(mesh_kind::box, {0, 0, 300}, {1, 1, 1}, m);
  add_camera({0, 2, 0}, {0, 0, 0}, {});
  // Shows that the box is within the far plane and in view while the world is flat, so the bend
  // alone explains its absence from the second build.
  EXPECT_EQ(build().passes[0].drawn, 1u);
  // 300 units ahead a bend of 4 drops the box by 360 units: far below the view.
  world_bend::get().bend_z = 4;
  EXPECT_EQ(build().passes[0].drawn, 0u);
}

TEST_F(frame, cameras_draw_their_layers_in_order_of_depth) {
  const template_ref m = mat({1, 1, 1, 1});
  object* ui_model = mesh(mesh_kind::sphere, {0, 0, 5}, {1, 1, 1}, m);
  ui_model->set_layer(5);
  mesh(mesh_kind::box, {0, 0, 5}, {1, 1, 1}, m);
  // Added before the main camera but given the greater depth, so the order of the passes has to
  // come from depth and not from creation. Both models stand at the same place; only the masks
  // decide which pass gets which.
  camera* top = add_camera({0, 0, 0}, {0, 0, 0}, {});
  top->depth = 1;
  top->culling_mask = 1 << 5;
  top->clear_flags = camera_clear::depth;
  camera* main = add_camera({0, 0, 0}, {0, 0, 0}, {});
  main->culling_mask = ~(1 << 5);
  const render_frame& f = build();
  ASSERT_EQ(f.passes.size(), 2u);
  EXPECT_EQ(f.passes[0].clear, camera_clear::color);  // the main camera (depth 0) first
  ASSERT_EQ(f.passes[0].batches.size(), 1u);
  EXPECT_EQ(f.passes[0].batches[0].mesh, mesh_kind::box);
  ASSERT_EQ(f.passes[1].batches.size(), 1u);
  EXPECT_EQ(f.passes[1].batches[0].mesh, mesh_kind::sphere);
}

TEST_F(frame, mirrors_wind_the_other_way_and_two_mirrors_do_not) {
  const template_ref m = mat({1, 1, 1, 1});
  // What counts is the sign of the product of the six scale factors: one negative factor or three
  // turn the winding round, two cancel out. Size plays no part, so -2 mirrors just as -1 does.
  struct row {
    vec3 parent_scale, child_scale;
    bool mirrored;
  } rows[] = {{{1, 1, 1}, {1, 1, 1}, false},
              {{-1, 1, 1}, {1, 1, 1}, true},
              {{1, 1, 1}, {1, 1, -2}, true},
              {{-1, 1, 1}, {-1, 1, 1}, false},
              {{-1, -1, -1}, {1, 1, 1}, true}};
  add_camera({0, 0, -10}, {0, 0, 0}, {});
  for (const row& r : rows) {
    object* p = rt.create("parent");
    p->set_local_scale(r.parent_scale);
    mesh(mesh_kind::wedge, {0, 0, 0}, r.child_scale, m, p);
    const render_frame& f = build();
    ASSERT_EQ(f.passes[0].batches.size(), 1u);
    EXPECT_EQ(f.passes[0].batches[0].mirrored, r.mirrored) << r.parent_scale.x << " " << r.child_scale.x;
    // Destroying the parent takes its wedge along, and the frame lets that finish before the next
    // row, which expects a single batch from its own wedge.
    rt.destroy(p);
    frames(1);
  }
}

TEST_F(frame, blended_surfaces_come_after_the_opaque_ones) {
  // The translucent box is created first and stands nearer, so the opaque batch cannot come first
  // by creation order.
  mesh(mesh_kind::box, {0, 0, 5}, {1, 1, 1}, mat({1, 1, 1, 0.5f}));
  mesh(mesh_kind::box, {0, 0, 8}, {1, 1, 1}, mat({1, 1, 1, 1}));
  add_camera({0, 0, 0}, {0, 0, 0}, {});
  const render_frame& f = build();
  ASSERT_EQ(f.passes[0].batches.size(), 2u);
  EXPECT_FALSE(f.passes[0].batches[0].blended);
  EXPECT_TRUE(f.passes[0].batches[1].blended);
}

TEST_F(frame, headless_frames_make_no_renderer_and_draw_nothing) {
  mesh(mesh_kind::box, {0, 0, 5}, {1, 1, 1}, mat({1, 1, 1, 1}));
  add_camera({0, 0, 0}, {0, 0, 0}, {});
  frames(3);
  // find_service only looks, while service makes what is absent, so this check has to stay ahead
  // of the call below.
  EXPECT_EQ(rt.find_service<renderer>(), nullptr);
  // Made but not attached to a window, the renderer's frame hook does nothing either.
  renderer& r = rt.service<renderer>();
  frames(3);
  EXPECT_EQ(r.stats().draw_calls, 0u);
  EXPECT_TRUE(r.last_frame().passes.empty());
}

TEST_F(frame, the_render_components_describe_their_fields_by_name) {
  struct names : field_visitor {
    std::vector<std::string> seen;
    // Names are copied because the visitor gets only views, and the component they come from is a
    // temporary gone after visit.
    void field(std::string_view n, const field_ref&) override { seen.emplace_back(n); }
    void operation(std::string_view n, function_ref<value(const args&)>) override { seen.emplace_back(n); }
  };
  const std::pair<const char*, std::vector<std::string>> types[] = {
      {"camera", {"background", "fov", "viewport", "near", "far", "culling_mask", "depth", "clear_flags"}},
      {"light", {"kind", "color", "intensity", "range"}},
      {"particle_system",
       {"rate", "start_lifetime", "start_speed", "start_size", "end_size", "start_color", "end_color", "gravity",
        "simulation_space", "play", "stop", "emit"}},
      {"mesh_renderer", {"mesh", "material", "cast_shadow"}},
      {"material", {"albedo", "texture", "unlit"}}};
  for (const auto& [type, fields] : types) {
    const component_type* t = component_registry::get().find(type);
    ASSERT_NE(t, nullptr) << type;
    names v;
    t->make()->visit(v);
    // Only the presence of the listed names is checked: a component may gain fields freely, but
    // renaming or dropping one of these fails here.
    for (const std::string& f : fields)
      EXPECT_NE(std::find(v.seen.begin(), v.seen.end(), f), v.seen.end()) << type << "." << f;
  }
}

TEST(camera_geometry, right_is_right_and_viewports_are_pixels) {
  runtime rt;
  object* o = rt.create("cam");
  auto* c = o->add_component<camera>();
  // +x of the world appears on the right, +y at the top.
  const vec3 right = c->world_to_screen({1, 0, 10}, 720, 1280), up = c->world_to_screen({0, 1, 10}, 720, 1280);
  // The view's centre is at 360, 640 and y grows downward, so a point above it has the smaller y.
  EXPECT_GT(right.x, 360);
  EXPECT_NEAR(right.y, 640, 0.5f);
  EXPECT_LT(up.y, 640);
  EXPECT_GT(c->world_to_screen({0, 0, -10}, 720, 1280).z, -11);
  EXPECT_LT(c->world_to_screen({0, 0, -10}, 720, 1280).z, 0);  // behind
  // The safe-area fitting's viewport: full width, 90% of the height, centred.
  c->viewport = {0, 0.05f, 1, 0.9f};
  // 0.05 of 2340 is 117 and 0.9 of it is 2106, which leaves another 117 on the opposite side.
  EXPECT_EQ(c->pixel_viewport(1080, 2340), (pixel_rect{0, 117, 1080, 2106}));
  // Height is the limit: 1080 / 1280 scales the width 720 to 607.5, rounded to 608, and half of
  // the remaining 1312 pixels gives the left edge, 656.
  EXPECT_EQ(letterbox(720, 1280, 1920, 1080), (pixel_rect{656, 0, 608, 1080}));
  EXPECT_EQ(letterbox(720, 1280, 720, 1280), (pixel_rect{0, 0, 720, 1280}));
}
