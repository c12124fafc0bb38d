// A ray batch answers every ray exactly as a single cast does, in real play: on stages full of moving
// pieces, after the frame's moves (static colliders moved since the last step, bodies in flight), for
// rays straight down like the autopilot's sight, slanted rays that cross its columns and rays that
// leave its box, on every mask; and once an object moves after the gather, its rays still see it
// where it is.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/raycast.h"
#include "src/hero/hero.h"
#include "src/world/layers.h"
#include "tests/support/stage_session.h"

namespace {

using eng::vec3;

std::string differs(const std::optional<eng::raycast_hit>& a, const std::optional<eng::raycast_hit>& b) {
  if (a.has_value() != b.has_value()) return a ? "only the batch hit" : "only the single cast hit";
  if (!a) return "";
  if (a->collider != b->collider || a->object != b->object) return "another collider";
  if (a->body != b->body || a->body_object != b->body_object) return "another body";
  if (a->distance != b->distance || a->point != b->point || a->normal != b->normal) return "another point";
  return "";
}

struct tally {
  int rays = 0, hits = 0, piece_hits = 0, wrong = 0;
  std::string first_wrong;
  void compare(const eng::physics::ray_batch& batch, vec3 from, vec3 dir, float reach, eng::layer_mask mask,
               bool triggers, double t) {
    const auto want = eng::physics::raycast(from, dir, reach, mask, triggers);
    const auto got = batch.cast(from, dir, reach, mask, triggers);
    ++rays;
    hits += want.has_value();
    piece_hits += want && mask != world_layers::ground_mask && want->object->layer() != world_layers::ground;
    const std::string d = differs(got, want);
    if (!d.empty() && wrong++ == 0)
      first_wrong = d + " at t " + std::to_string(t) + " from " + std::to_string(from.x) + " " +
                    std::to_string(from.y) + " " + std::to_string(from.z);
  }
};

constexpr eng::layer_mask piece_mask = eng::layer_bit(world_layers::blocks) | eng::layer_bit(world_layers::walls);
const eng::layer_mask masks[] = {world_layers::ground_mask, piece_mask, eng::all_layers};

// After every few frames of an autopilot drive: one gather over the sight's box round the hero, then
// the rays of `cast` through it and on their own.
template <class Cast>
tally drive(int stage, std::uint64_t seed, double seconds, Cast cast) {
  stage_session game(seed);
  EXPECT_TRUE(game.loaded());
  eng::physics::ray_batch batch;
  tally t;
  int frame = 0;
  attempt_settings s;
  s.stage = stage;
  s.max_seconds = seconds;
  s.autopilot = true;
  s.after_frame = [&] {
    if (!hero::instance || ++frame % 4 != 0) return;
    const vec3 p = hero::instance->owner()->position();
    const vec3 lo(-7.5f, p.y - 28.5f, p.z - 7), hi(7.5f, p.y + 12.5f, p.z + 31);
    batch.gather(lo, hi);
    EXPECT_GT(batch.gathered(), 0u);
    cast(batch, t, p, lo, hi, eng::game_time().time);
    batch.clear();
  };
  game.play(s);
  return t;
}

struct row {
  int stage;
  std::uint64_t seed;
};
#if defined(__SANITIZE_ADDRESS__)
const row stages[] = {{50, 101}};  // the sanitizer build is slow: the busiest stage only
#else
const row stages[] = {{5, 101}, {24, 102}, {36, 103}, {47, 104}, {50, 101}};
#endif

TEST(ray_batch, answers_every_ray_as_a_single_cast_does_in_play) {
  for (const row& r : stages) {
    const tally t = drive(r.stage, r.seed, 20,
                          [](const eng::physics::ray_batch& b, tally& t, vec3 p, vec3 lo, vec3 hi, double time) {
                            // Straight down over the box, off the grid of the sight's cells.
                            for (float z = lo.z + 0.2f; z < hi.z; z += 0.83f)
                              for (float x = lo.x + 0.1f; x < hi.x; x += 0.61f)
                                for (eng::layer_mask m : masks)
                                  t.compare(b, {x, hi.y - 0.5f, z}, {0, -1, 0}, 40, m, false, time);
                            // Slanted across columns, along the course and back, triggers and all.
                            for (int k = 0; k < 24; ++k) {
                              const vec3 from(lo.x + 0.6f * float(k), p.y + 2, p.z - 3 + 1.1f * float(k));
                              t.compare(b, from, {0.3f - 0.025f * float(k), -0.4f, k % 2 ? 1.0f : -1.0f}, 14,
                                        eng::all_layers, k % 3 == 0, time);
                            }
                            // Leaving the box, and from outside it: cast on their own.
                            t.compare(b, p + vec3(0, 0.3f, 0), {0, 0, 1}, 60, eng::all_layers, false, time);
                            t.compare(b, {hi.x + 3, p.y + 1, p.z}, {-1, 0, 0}, 30, eng::all_layers, false, time);
                          });
    SCOPED_TRACE("stage " + std::to_string(r.stage));
    EXPECT_EQ(t.wrong, 0) << t.first_wrong << " (" << t.wrong << " of " << t.rays << " rays)";
    EXPECT_GT(t.hits, t.rays / 4);
    EXPECT_GT(t.piece_hits, 50);
  }
}

TEST(ray_batch, sees_an_object_moved_after_the_gather_where_it_is_now) {
  const tally t =
      drive(50, 101, 8, [](const eng::physics::ray_batch& b, tally& t, vec3 p, vec3 lo, vec3 hi, double time) {
        // The piece nearest ahead of the hero moves a unit aside after the gather.
        std::optional<eng::raycast_hit> piece;
        for (float z = p.z + 1; z < hi.z && !piece; z += 0.5f)
          for (float x = lo.x + 0.25f; x < hi.x && !piece; x += 0.5f)
            piece = eng::physics::raycast({x, hi.y - 0.5f, z}, {0, -1, 0}, 40, piece_mask);
        if (!piece) return;
        eng::object* o = piece->object;
        o->set_position(o->position() + vec3(1, 0, 0));
        for (float z = piece->point.z - 2; z < piece->point.z + 2; z += 0.3f)
          for (float x = piece->point.x - 3; x < piece->point.x + 3; x += 0.3f)
            t.compare(b, {x, hi.y - 0.5f, z}, {0, -1, 0}, 40, piece_mask, false, time);
      });
  EXPECT_EQ(t.wrong, 0) << t.first_wrong << " (" << t.wrong << " of " << t.rays << " rays)";
  EXPECT_GT(t.piece_hits, 50);
}

}  // namespace
