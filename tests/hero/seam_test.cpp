// Flat floor is flat: driving straight along a plain lane of every segment sheet, the hero meets no
// floor piece with a tilted normal, does not hop and keeps its speed; at rest and driving it sits on the
// floor top.
// (A rim of the next floor box used to meet the hero's rounded edge with a normal tilted 15-40 degrees
// backwards: it hopped, slowed to a crawl and sometimes stopped dead.)
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/object.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/world/map.h"
#include "tests/support/stage_session.h"

namespace {

// Records the floor contacts the hero's body meets.
struct floor_probe : eng::component {
  struct hit {
    float up;  // cosine of the normal's tilt from straight up
    eng::vec3 at;
  };
  std::vector<hit> hits;
  std::vector<std::string> others;  // anything else met
  void on_collision(const eng::collision& c) override {
    if (!c.other) return;
    if (!c.other->compare_tag("bottom") || c.other_body) {  // moving floor is a piece like any other
      others.push_back(c.other->path());
      return;
    }
    for (const eng::contact_point& p : c.contacts) hits.push_back({p.normal.y, p.point});
  }
};

// The grid rows of a sheet (row 0 is the far end), or nothing when it has none.
std::vector<std::string> rows_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) {
    const auto a = line.find('|'), b = line.rfind('|');
    if (line.rfind("#", 0) == 0 || a == std::string::npos || b <= a) continue;
    rows.push_back(line.substr(a + 1, b - a - 1));
  }
  return rows;
}

// The longest run of plain floor down one column that is plain in the mirrored column too.
struct lane {
  int column = -1, near_row = 0, far_row = 0;
  int length() const { return near_row - far_row + 1; }
};
lane plain_lane(const std::vector<std::string>& rows) {
  lane best;
  const int width = rows.empty() ? 0 : int(rows[0].size());
  // Away from the edges, so that the hero's width stays on the floor.
  for (int c = 1; c + 1 < width; ++c) {
    auto plain = [&](int r) {
      for (int k : {c - 1, c, c + 1, width - 1 - c - 1, width - 1 - c, width - 1 - c + 1})
        if (rows[std::size_t(r)][std::size_t(k)] != '.') return false;
      return true;
    };
    int run_end = -1;
    for (int r = int(rows.size()) - 1; r >= -1; --r) {
      if (r >= 0 && plain(r)) {
        if (run_end < 0) run_end = r;
        continue;
      }
      if (run_end >= 0 && run_end - r > best.length()) best = {c, run_end, r + 1};
      run_end = -1;
    }
  }
  return best;
}

// How far the hero's bottom lies below the top of the floor piece under its middle (negative: above).
float depth_below_floor(const hero& h) {
  const eng::vec3 p = h.owner()->position();
  auto hit = eng::physics::raycast(p + eng::vec3(0, 0.3f, 0), {0, -1, 0}, 1, eng::all_layers);
  return hit && hit->object->compare_tag("bottom") ? 0.3f - hit->distance : -1.0f;
}

TEST(floor_seams, driving_straight_along_every_sheet_meets_no_tilted_floor) {
  // Other tests of this program point the assets elsewhere; a session reads the shipped ones.
  eng::set_asset_root(BD_SOURCE_ASSETS);
  eng::clear_template_cache();
  stage_session session(7);
  ASSERT_TRUE(session.loaded());
  eng::runtime& rt = session.rt();
  game* g = game::instance;
  g->changeStage(1);
  for (int i = 0; i < 10 && !g->bl_gameLaunched; ++i) rt.frame(1.0f / 60);
  g->set_st_game(en_game::game);
  hero* h = hero::instance;
  auto* probe = h->owner()->add_component<floor_probe>();

  int sheets = 0, placed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BD_SOURCE_ASSETS) / "map_src")) {
    if (entry.path().extension() != ".txt") continue;
    const std::string stem = entry.path().stem().string();
    const std::vector<std::string> rows = rows_of(entry.path());
    const lane l = plain_lane(rows);
    if (l.length() < 10) continue;  // no stretch long enough to cross seams on
    const eng::object* proto = eng::load_template("map/" + stem);
    ASSERT_NE(proto, nullptr) << stem;
    // Far from the stage and from the sheets before, level with nothing else.
    const eng::vec3 at(0, -300, 5000 + 200 * float(placed++));
    eng::object* seg = rt.instantiate(*proto, at, eng::quat_identity);
    rt.frame(1.0f / 60);

    const float width = float(rows[0].size());
    const float x = at.x + float(l.column) + 0.5f - width / 2;
    const float half = float(rows.size()) / 2;
    const float z_near = at.z + half - float(l.near_row) - 0.5f, z_far = at.z + half - float(l.far_row) - 0.5f;
    h->reset({x, at.y + 0.12f, z_near});
    for (int i = 0; i < 60; ++i) rt.frame(1.0f / 60);  // settles on the floor
    EXPECT_LT(depth_below_floor(*h), 0.002f) << stem << ": the hero rests below the floor top";
    h->bl_moveLock = false;
    h->jumpTimer = 1;
    for (int i = 0; i < 10; ++i) rt.frame(1.0f / 60);
    probe->hits.clear();
    h->rigid->set_velocity({0, 0, 8});
    probe->others.clear();
    // Straight on until the lane ends or a moving piece of the segment gets in the way.
    std::vector<eng::vec3> recent;
    std::vector<float> recent_depth;
    float deepest = -1;
    float low_speed = 8, top_vy = 0, z_start = h->owner()->position().z;
    int frames = 0;
    while (h->owner()->position().z < z_far - 1 && probe->others.empty() && frames++ < 600) {
      // A piece that arrives may push a few steps before its contact is reported (a ball rolling up
      // behind): what a frame shows counts once the next three frames are clean too.
      const std::size_t before = probe->hits.size();
      rt.frame(1.0f / 60);
      if (!probe->others.empty()) {
        probe->hits.resize(before);
        break;
      }
      if (recent.size() == 3) {
        low_speed = std::min(low_speed, recent.front().z);
        top_vy = std::max(top_vy, std::fabs(recent.front().y));
        deepest = std::max(deepest, recent_depth.front());
        recent.erase(recent.begin());
        recent_depth.erase(recent_depth.begin());
      }
      recent.push_back(h->rigid->velocity());
      recent_depth.push_back(depth_below_floor(*h));
    }
    const float driven = h->owner()->position().z - z_start;
    if (driven > 8) ++sheets;
    float worst = 1;
    for (auto& hit : probe->hits) worst = std::min(worst, hit.up);
    EXPECT_GT(worst, std::cos(2 * 3.14159f / 180))
        << stem << ": a floor contact tilted by " << std::acos(worst) * 57.3f << " degrees";
    EXPECT_LT(top_vy, 0.3f) << stem << ": the hero hopped";
    EXPECT_GT(low_speed, 7.5f) << stem << ": the hero lost speed at a seam";
    // Driving it rides on the floor top too (it used to ride about 0.008 below it, rocking from corner
    // to corner of its box).
    EXPECT_LT(deepest, 0.002f) << stem << ": the hero rides below the floor top";
    for (auto& o : probe->others) std::printf("  stopped by %s\n", o.c_str());
    std::printf(
        "%s lane %d: %.1f units, %zu floor contacts, worst tilt %.2f deg, top |vy| %.3f, low speed %.2f, deepest "
        "%.4f\n",
        stem.c_str(), l.column, driven, probe->hits.size(), std::acos(worst) * 57.3f, top_vy, low_speed, deepest);
    rt.destroy(seg);
    // Pieces that left their segment go too.
    if (map::instance && map::instance->box_target)
      for (std::size_t i = 0; i < map::instance->box_target->child_count(); ++i)
        rt.destroy(map::instance->box_target->child(i));
    rt.frame(1.0f / 60);
  }
  EXPECT_GE(sheets, 20);  // sheets driven over at least 8 units undisturbed
}

}  // namespace
