/*
 * At start a block launches at most one routine, which sets a starting height, waits a random
 * multiple of half a second so that blocks fall out of step, and then leaves an endless tween
 * running. The hero's messages are answered separately with effects, and remove() also disables
 * the object.
 */
#include "src/world/block.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "src/world/piece_effects.h"

BD_REGISTER_COMPONENT(block);

void block::on_start() {
  if (mole) {
    start_routine(dive());
  } else if (bl_randomY) {
    start_routine(bob());
  }
}

eng::routine block::bob() {
  eng::random_source& r = eng::rt().random();
  const float base = 0.5f * float(r.range_int(0, 2));
  const eng::vec3 p = owner()->local_position();
  // Only the height changes; x and z stay where the block was placed.
  owner()->set_local_position({p.x, base, p.z});
  co_await eng::wait_seconds(0.5 * r.range_int(0, 3));
  // The low point is relative to the chosen base: from 0.5 the block swings down to -0.35 and
  // back.
  eng::tween_local_y(owner(), base - 0.85f, 1.3f, eng::ease::in_cubic, eng::loop_type::ping_pong, eng::loop_forever);
}

eng::routine block::dive() {
  eng::random_source& r = eng::rt().random();
  const eng::vec3 p = owner()->local_position();
  owner()->set_local_position({p.x, 0.5f, p.z});
  co_await eng::wait_seconds(0.5 * r.range_int(0, 2));
  eng::tween_local_y(owner(), -1.5f, 1.5f, eng::ease::in_out_elastic, eng::loop_type::ping_pong, eng::loop_forever);
}

void block::hit() {
  // The flag silences this wave only; hitPos() shows its wave regardless.
  if (use_ef_hit) show_piece_effect(ef_wave, *owner(), 0.2f);
}

void block::hitPos(eng::vec3 pos) { show_effect_at(ef_wave, pos); }

void block::remove() {
  show_piece_effect(ef_destroy, *owner(), 0.1f);
  owner()->set_active(false);
}

void block::visit(eng::field_visitor& v) {
  v("bl_randomY", bl_randomY);
  v("mole", mole);
  v("ef_wave", ef_wave);
  v("ef_destroy", ef_destroy);
  v("use_ef_hit", use_ef_hit);
  v.op("hit", [this] { hit(); });
  v.op("hitPos", [this](eng::vec3 p) { hitPos(p); });
  v.op("remove", [this] { remove(); });
}
