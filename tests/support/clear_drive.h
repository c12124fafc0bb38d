#pragma once
// The endless clear drive, for its test and its benchmark: stage 1 cleared, and how far from the
// origin anything has got.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/world/map.h"

// Largest |coordinate| of any active object at or below o, units.
inline float farthest_below(const eng::object& o) {
  float m = 0;
  if (o.active_in_hierarchy()) {
    const eng::vec3 p = o.position();
    m = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  }
  for (std::size_t i = 0; i < o.child_count(); ++i) m = std::max(m, farthest_below(*o.child(i)));
  return m;
}

// Starts stage 1 and puts the hero on the first clear-zone piece, as a hero that has just driven
// through the goal, with the game in its clear state (frames of 1/60 s).
inline void start_clear_drive(eng::runtime& rt) {
  game* g = game::instance;
  g->changeStage(1);
  for (int i = 0; i < 10 && !g->bl_gameLaunched; ++i) rt.frame(1.0f / 60);
  g->set_st_game(en_game::game);
  const map* m = map::instance;
  hero::instance->reset({0, m->ty + 0.05f, m->goalZ - 30});
  rt.frame(1.0f / 60);
  g->set_st_game(en_game::clear);
}
