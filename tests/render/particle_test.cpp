// CPU particles: emission by rate and on demand, lifetimes, stopping, simulation space, and the
// billboards they become.
#include "engine/render/particle_system.h"
#include "tests/render/render_fixture.h"

using namespace eng;

class particles : public render_fixture {
 protected:
  // Playing is set by an explicit play() or stop(), so each test starts from a known state. Tests
  // that pass false get their particles from emit() alone and can count them exactly.
  particle_system* make(bool play = true) {
    object* o = rt.create("fx");
    auto* p = o->add_component<particle_system>();
    p->play_on_awake = false;
    if (play)
      p->play();
    else
      p->stop();
    return p;
  }
};

TEST_F(particles, emit_at_their_rate_and_live_their_start_lifetime) {
  particle_system* p = make();
  p->rate = 30;
  p->start_lifetime = 0.5f;
  seconds(0.25);
  // 30 a second for 0.25 s makes 7.5 births, and none has reached its 0.5 s lifetime yet; the
  // tolerance covers whole particles and frame steps.
  EXPECT_NEAR(double(p->particles().size()), 7.5, 1.5);
  seconds(1);
  // Births and deaths balance at rate x lifetime.
  EXPECT_NEAR(double(p->particles().size()), 15, 2);
  // New particles take the lifetime set now (the boost tail shortens its particles as the boost runs out).
  p->start_lifetime = 0.1f;
  // Long enough for every particle born with the old 0.5 s lifetime to die, which leaves 30 x 0.1
  // = 3.
  seconds(0.5);
  EXPECT_NEAR(double(p->particles().size()), 3, 1.5);
}

TEST_F(particles, stop_ends_births_and_the_living_play_out) {
  particle_system* p = make();
  p->rate = 50;
  p->start_lifetime = 0.3f;
  seconds(0.5);
  ASSERT_GT(p->particles().size(), 5u);
  p->stop();
  EXPECT_FALSE(p->playing());
  // At 0.2 s after the stop, particles born in the last 0.1 s before it are still alive; at 0.4 s
  // even the youngest is past its 0.3 s.
  seconds(0.2);
  EXPECT_GT(p->particles().size(), 0u);
  seconds(0.2);
  EXPECT_EQ(p->particles().size(), 0u);
}

TEST_F(particles, emit_adds_at_once_up_to_the_limit) {
  particle_system* p = make(false);
  p->max_particles = 20;
  p->emit(5);
  EXPECT_EQ(p->particles().size(), 5u);
  EXPECT_FALSE(p->playing());
  // 5 + 50 would be 55, so the limit lets in only 15 of these.
  p->emit(50);
  EXPECT_EQ(p->particles().size(), 20u);
  // Deactivating the object clears them (a pooled effect comes back empty).
  p->owner()->set_active(false);
  EXPECT_EQ(p->particles().size(), 0u);
}

TEST_F(particles, a_burst_that_does_not_loop_ends_after_its_duration) {
  particle_system* p = make();
  p->looping = false;
  p->duration = 0.1f;
  p->rate = 100;
  seconds(0.5);
  EXPECT_FALSE(p->playing());
  const std::size_t n = p->particles().size();
  seconds(0.5);
  // The lifetime is left at its default, so some particles may still be alive here; the check is
  // only that no new ones are born.
  EXPECT_LE(p->particles().size(), n);
}

TEST_F(particles, world_particles_stay_behind_a_moving_emitter_and_local_ones_follow_it) {
  for (particle_space space : {particle_space::world, particle_space::local}) {
    particle_system* p = make(false);
    p->simulation_space = space;
    // With no speed of its own, a particle can differ in x only through the emitter's move.
    p->start_speed = 0;
    p->start_lifetime = 10;
    p->emit(1);
    p->owner()->set_position({5, 0, 0});
    frames(1);
    add_camera({0, 0, -10}, {0, 0, 0}, {});
    // The null backend still gives a render_frame to inspect, so this test needs no GL context.
    null_backend none;
    rt.service<renderer>().draw_with(none, 64, 64);
    const render_frame& f = rt.service<renderer>().last_frame();
    ASSERT_EQ(f.particles.size(), 1u);
    EXPECT_NEAR(f.particles[0].position.x, space == particle_space::world ? 0.0f : 5.0f, 1e-4f);
    rt.destroy(p->owner());
    rt.destroy(rt.find("camera"));
    frames(1);
  }
}

TEST_F(particles, move_along_their_axis_fall_with_gravity_and_change_over_life) {
  particle_system* p = make(false);
  p->owner()->set_euler({-90, 0, 0});  // +z turned up
  p->spread = 0;
  p->start_speed = 4;
  p->gravity = 1;
  p->start_lifetime = 2;
  p->start_size = 1;
  p->end_size = 0;
  p->start_color = {1, 0, 0, 1};
  p->end_color = {0, 0, 1, 0};
  p->emit(1);
  p->simulate(0.5f);
  const particle& q = p->particles()[0];
  // After 0.5 s the speed is 4 - 4.905 = -0.905 and the height 2 - 1.226 = 0.774. The height is
  // that of the exact parabola: adding the new velocity x 0.5 s in one step would give -0.45.
  EXPECT_NEAR(q.velocity.y, 4 - 9.81f * 0.5f, 1e-3f);
  EXPECT_NEAR(q.position.y, 4 * 0.5f - 0.5f * 9.81f * 0.25f, 1e-3f);
  EXPECT_NEAR(q.position.x, 0, 1e-4f);
  // An age of 0.5 s in a life of 2 s is a quarter of the way, so 1 to 0 gives 0.75 and 0 to 1
  // gives 0.25.
  EXPECT_NEAR(p->size_of(q), 0.75f, 1e-5f);
  const color c = p->color_of(q);
  EXPECT_NEAR(c.r, 0.75f, 1e-5f);
  EXPECT_NEAR(c.b, 0.25f, 1e-5f);
  EXPECT_NEAR(c.a, 0.75f, 1e-5f);
}

TEST_F(particles, are_drawn_as_billboards) {
  BD_SKIP_WITHOUT_GL();
  constexpr int w = 64, h = 64;
  add_camera({0, 0, -6}, {0, 0, 0}, {0, 0, 0, 1});
  particle_system* p = make(false);
  p->start_speed = 0;
  p->start_size = 3;
  p->end_size = 3;
  p->start_color = p->end_color = {1, 0.8f, 0.2f, 1};
  p->additive = true;
  p->emit(1);
  const auto px = capture(w, h);
  ASSERT_FALSE(px.empty());
  const rgba centre = pixel(px, w, w / 2, h / 2), corner = pixel(px, w, 2, 2);
  EXPECT_GT(centre.r, 200);
  EXPECT_GT(centre.g, 150);
  EXPECT_EQ(corner.r, 0);
  // Round, not square: the corners of its square stay dark.
  const rgba diagonal = pixel(px, w, w / 2 - 14, h / 2 - 14);
  // At distance 6 and 60 degrees the view is about 6.9 units high, so a side of 3 covers about 28
  // of 64 pixels. This pixel lies just inside the square's corner, but about 19 pixels from the
  // centre, beyond the circle's radius of 14.
  EXPECT_LT(diagonal.r, 60);
}
