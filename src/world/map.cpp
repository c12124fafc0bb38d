#include "src/world/map.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/object_pool.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "engine/render/world_bend.h"
#include "src/camera/cam_game.h"
#include "src/camera/p_worldBend.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/world/stage_map_picture.h"
#include "src/world/stage_range.h"

BD_REGISTER_COMPONENT(map);

map* map::instance = nullptr;

namespace {

// Middle segment indices of a stage by its last digit (stage % 10), in course order.
const std::vector<int>& pick_list(int last_digit) {
  static const std::vector<int> lists[10] = {
      {0, 1, 2, 3, 4, 5},  // 0: stages 10, 20, ... (group s/10 - 1)
      {0, 0, 1},           // 1
      {1, 0, 1},           // 2
      {0, 1, 2, 1},        // 3
      {1, 2, 0, 2},        // 4
      {0, 2, 1, 2, 3},     // 5
      {1, 2, 1},           // 6
      {1, 2, 3, 2},        // 7
      {1, 3, 2, 3},        // 8
      {1, 3, 2, 3, 4},     // 9
  };
  return lists[last_digit];
}

constexpr int k_test_repeats = 5;       // a test stage repeats its segment this many times
constexpr int k_clear_pieces = 15;      // clear-zone pieces of a fresh build
constexpr int k_decos = 30;             // decorations of a fresh build
constexpr int k_decos_ahead = 20;       // after a clear, decorations are kept this many places ahead
constexpr float k_pieces_ahead = 300;   // after a clear, clear-zone pieces are kept this far ahead
constexpr int k_max_per_frame = 256;    // placements per frame and kind; a teleported hero cannot stall a frame

std::string segment_path(int group, int index) { return "map/" + std::to_string(group) + "." + std::to_string(index); }

bool hero_position(eng::vec3& out) {
  if (!hero::instance || !hero::instance->owner()) return false;
  out = hero::instance->owner()->position();
  return true;
}

}  // namespace

void map::on_create() {
  instance = this;
  eng::set_singleton("map", this);
  load();
}

void map::on_destroy() {
  if (instance == this) {
    instance = nullptr;
    eng::set_singleton("map", nullptr);
  }
}

void map::load() {
  ar_map.clear();
  for (int g = 0;; ++g) {
    std::vector<eng::template_ref> group;
    for (int k = 0;; ++k) {
      const std::string path = segment_path(g, k);
      if (!eng::template_exists(path)) break;
      eng::template_ref t = eng::template_at(path);
      // A broken file is logged by the store; it ends its group like a missing one.
      if (!t) break;
      group.push_back(std::move(t));
    }
    if (group.empty()) break;
    ar_map.push_back(std::move(group));
  }
}

std::vector<eng::template_ref> map::getMapPool(int s) const {
  if (!stage_in_range(s)) {
    eng::log("map", "stage ", s, " is outside ", stage_min, "..", stage_max, "; building no middle segments");
    return {};
  }
  int g = 0;
  std::vector<int> picks;
  if (s < 0) {
    g = (-s) / 10;
    picks.assign(k_test_repeats, (-s) % 10);
  } else {
    const int r = s % 10;
    g = s / 10;
    if (r == 0) g -= 1;
    picks = pick_list(r);
  }
  std::vector<eng::template_ref> out;
  std::string missing;
  for (int k : picks) {
    const bool have = g >= 0 && std::size_t(g) < ar_map.size() && std::size_t(k) < ar_map[std::size_t(g)].size();
    if (have) {
      out.push_back(ar_map[std::size_t(g)][std::size_t(k)]);
    } else if (missing.find(segment_path(g, k)) == std::string::npos) {
      missing += (missing.empty() ? "" : ", ") + segment_path(g, k);
    }
  }
  if (!missing.empty()) eng::log("map", "stage ", s, " names missing segments (", missing, "); building without them");
  return out;
}

void map::generate() {
  game* gm = game::instance;
  const int s = gm ? std::min(gm->currentStage(), game::maxStage()) : 1;
  chapter = gm ? gm->currentChapter() : 0;
  if (gm) gm->bl_timeRace = s % 10 == 0;

  ar_generated.clear();
  const std::vector<eng::template_ref> middles = getMapPool(s);
  eng::runtime& rt = eng::rt();

  if (startMap) {
    eng::object* start = rt.instantiate(*startMap.proto, owner());
    start->set_position({0, 0, 0});
    ar_generated.emplace_back(start);
  } else {
    eng::log("map", "no start segment set");
  }

  tz = 24;
  ty = 0;
  for (std::size_t n = 0; n < middles.size(); ++n) {
    const int i = int(n);
    if (s >= 5 && (s + i) % 5 == 0) {
      // A drop: the course steps down and leaves a gap to jump.
      ty -= 5;
      tz += 5;
    } else {
      ty -= 0.01f;
    }
    eng::object* seg = rt.instantiate(*middles[n].proto, owner());
    seg->set_position({0, ty, tz});
    seg->set_local_scale((s + i) % 2 == 0 ? eng::vec3{1, 1, 1} : eng::vec3{-1, 1, 1});
    tz += mapGap;
    ar_generated.emplace_back(seg);
  }

  if (goalMap) {
    eng::object* goal = rt.instantiate(*goalMap.proto, owner());
    ty -= 0.01f;
    goal->set_position({0, ty, tz});
    ar_generated.emplace_back(goal);
  } else {
    ty -= 0.01f;
    eng::log("map", "no goal segment set");
  }

  tz += mapGap;
  ty -= 0.01f;
  goalZ = tz + 30;
  for (int k = 0; k < k_clear_pieces; ++k) placeClearPiece();
  for (int k = 0; k < k_decos; ++k) makeDeco();
}

void map::placeClearPiece() {
  if (clearMap) eng::object_pool::get().take(clearMap, {0, ty, tz}, eng::quat_identity, box_deco.get());
  tz += mapGap;
}

void map::makeDeco() {
  eng::random_source& r = eng::rt().random();
  const eng::template_ref* t =
      chapter >= 0 && std::size_t(chapter) < pre_deco.size() && pre_deco[std::size_t(chapter)] ? &pre_deco[std::size_t(chapter)]
                                                                                               : nullptr;
  const int side = r.range_int(0, 2);
  const float sign = side == 0 ? 1.0f : -1.0f;
  const float x = sign * r.range(55, 85);
  const float y = r.range(-90, -60);
  const float z = float(double(decoGap) * lastDecoN - originZ);
  if (t) {
    eng::object* o = eng::object_pool::get().take(*t, {x, y, z}, eng::quat_identity, box_deco.get());
    const float a = r.range(0, 360);
    const float b = r.range(0, 360);
    const float c = r.range(0, 360);
    o->set_euler({a, b, c});
  }
  ++lastDecoN;
}

void map::reset() {
  eng::runtime& rt = eng::rt();
  eng::object_pool& pool = eng::object_pool::get();
  lastDecoN = 0;
  originZ = 0;  // the new build starts at the origin
  for (auto& g : ar_generated) rt.destroy(g.get());
  // Returning a pooled object takes it out of its parent, hence the backward walks.
  if (eng::object* b = box_column.get())
    for (std::size_t i = b->child_count(); i-- > 0;) pool.give_back(b->child(i));
  if (eng::object* b = box_target.get())
    for (std::size_t i = b->child_count(); i-- > 0;) rt.destroy(b->child(i));
  if (eng::object* b = box_deco.get())
    for (std::size_t i = b->child_count(); i-- > 0;) pool.give_back(b->child(i));
  eng::object* self = owner();
  for (std::size_t i = 0; i < self->child_count(); ++i) {
    eng::object* c = self->child(i);
    const bool keep = std::any_of(ar_noReset.begin(), ar_noReset.end(), [c](const eng::ref<eng::object>& r) { return r.get() == c; });
    if (!keep) rt.destroy(c);
  }
  generate();
}

void map::on_frame() {
  if (!game::instance || game::instance->st_game() != en_game::clear) return;
  eng::vec3 hp;
  if (!hero_position(hp)) return;
  for (int n = 0; n < k_max_per_frame && double(hp.z) + originZ >= double(decoGap) * (lastDecoN - k_decos_ahead); ++n)
    makeDeco();
  for (int n = 0; n < k_max_per_frame && hp.z >= tz - k_pieces_ahead; ++n) placeClearPiece();
  recycleBehindHero(hp.z);
  if (shiftAfter > 0 && mapGap > 0 && hp.z > shiftAfter) shiftOrigin(mapGap * std::floor(hp.z / mapGap));
}

void map::shiftOrigin(float dz) {
  const eng::vec3 back(0, 0, -dz);
  std::vector<eng::particle_system*> particles;
  auto move = [&](eng::object* o) {
    o->set_position(o->position() + back);
    o->get_components_in_children(particles, true);
  };
  // The containers stay at the origin and their pieces move. What lies far behind the hero (the
  // course it cleared, pieces that left it) is never seen again: it is switched off where it is, so
  // that nothing is carried back without end.
  const float behind = hero::instance ? hero::instance->owner()->position().z - recycleBehind : -1e30f;
  auto move_or_drop = [&](eng::object* o) {
    if (o->position().z + 0.5f * mapGap < behind) {
      o->set_active(false);
    } else if (o->active_self()) {
      move(o);
    }
  };
  eng::object* self = owner();
  for (std::size_t i = 0; i < self->child_count(); ++i) {
    eng::object* c = self->child(i);
    const bool container =
        std::any_of(ar_noReset.begin(), ar_noReset.end(), [c](const eng::ref<eng::object>& r) { return r.get() == c; });
    if (!container) {
      move_or_drop(c);
      continue;
    }
    for (std::size_t k = 0; k < c->child_count(); ++k) move_or_drop(c->child(k));
  }
  if (hero::instance) {
    eng::object* h = hero::instance->owner();
    if (eng::rigid_body* rb = hero::instance->rigid.get()) {
      rb->set_position(rb->position() + back);  // a teleport: the velocity is kept
    } else {
      h->set_position(h->position() + back);
    }
    h->get_components_in_children(particles, true);
  }
  if (cam_game::instance) move(cam_game::instance->owner());
  // The bend pivot follows the hero at each physics step; its place and the shared pivot move now.
  eng::object& roots = eng::rt().scene_root();
  for (std::size_t i = 0; i < roots.child_count(); ++i)
    if (eng::object* o = roots.child(i); o->get_component<p_worldBend>()) o->set_position(o->position() + back);
  eng::world_bend::get().pivot += back;
  // Particles that live in world space go along, so that trails do not jump.
  for (eng::particle_system* ps : particles) ps->shift(back);
  tz -= dz;
  goalZ -= dz;
  startZ -= dz;
  originZ += dz;
}

void map::recycleBehindHero(float hero_z) {
  eng::object* b = box_deco.get();
  if (!b) return;
  const float limit = hero_z - recycleBehind;
  eng::object_pool& pool = eng::object_pool::get();
  for (std::size_t i = b->child_count(); i-- > 0;) {
    eng::object* c = b->child(i);
    if (c->position().z < limit) pool.give_back(c);
  }
}

void map::visit(eng::field_visitor& v) {
  v("ar_map", ar_map);
  v("startMap", startMap);
  v("goalMap", goalMap);
  v("clearMap", clearMap);
  v("pre_deco", pre_deco);
  v("pre_column", pre_column);
  v("box_column", box_column);
  v("box_target", box_target);
  v("box_deco", box_deco);
  v("ar_noReset", ar_noReset);
  v("startZ", startZ);
  v("ar_generated", ar_generated);
  v("goalZ", goalZ);
  v("tz", tz);
  v("ty", ty);
  v("lastDecoN", lastDecoN);
  v("decoGap", decoGap);
  v("mapGap", mapGap);
  v("chapter", chapter);
  v("recycleBehind", recycleBehind);
  v("shiftAfter", shiftAfter);
  v("originZ", originZ);
  v.op("reset", [this] { reset(); });
  v.op("load", [this] { load(); });
  v.op("generate", [this] { generate(); });
  v.op("makeDeco", [this] { makeDeco(); });
  v.op("getMapPool", [this](int s) { return int(getMapPool(s).size()); });
  // A top-down picture of a stage for tools: `call @map.stageMap 7 stage7.png` builds stage 7 and draws it.
  v.op("stageMap", [](int stage, std::string path) { return write_stage_map(stage, path); });
}
