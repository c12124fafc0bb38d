/*
 * Both functions take a pooled effect and hand nothing back to the caller; an unset template shows
 * nothing.
 */
#include "src/world/piece_effects.h"

#include "engine/assets/object_pool.h"
#include "engine/core/object.h"
#include "src/hero/hero.h"

void show_piece_effect(const eng::template_ref& effect, const eng::object& piece, float rise) {
  if (!effect) return;
  const eng::vec3 p = piece.position();
  // With the hero at y 2 and a rise of 0.5 the effect appears at 2.5.
  const float base = hero::instance && hero::instance->owner() ? hero::instance->owner()->position().y : p.y;
  eng::object_pool::get().take(effect, {p.x, base + rise, p.z}, eng::quat_identity, nullptr);
}

void show_effect_at(const eng::template_ref& effect, eng::vec3 point) {
  if (!effect) return;
  eng::object_pool::get().take(effect, point, eng::quat_identity, nullptr);
}
