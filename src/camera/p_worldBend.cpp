/*
 * Moves the owner with its target under conditions, then publishes the owner's position as the
 * bend pivot.
 */
#include "src/camera/p_worldBend.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/world_bend.h"
#include "src/game/game.h"

BD_REGISTER_COMPONENT(p_worldBend);

void p_worldBend::on_physics_step() {
  if (eng::object* t = target.get()) {
    const eng::vec3 p = t->position();
    const bool playing = game::instance && game::instance->st_play() == en_play::play;
    // Strict bound: at x = 13.9 the owner follows, at 14 or -14 it keeps its last position.
    if (std::abs(p.x) < 14 && playing) owner()->set_position(p);
  }
  eng::world_bend::get().pivot = owner()->position();
}

void p_worldBend::visit(eng::field_visitor& v) { v("target", target); }
