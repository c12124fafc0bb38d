/*
 * The ball goes from frozen to released and then, if resetTime is positive, loops back to its
 * start. on_start saves the start position and launches release(), which sets bl_active; on_frame
 * counts only after that. Contacts and triggers both lead to hop().
 */
#include "src/world/blockBall.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "src/world/piece_effects.h"

BD_REGISTER_COMPONENT(blockBall);

void blockBall::on_start() {
  // Saved before release, while physics has not yet moved the ball, because every return goes back
  // to it.
  spos = owner()->local_position();
  start_routine(release());
}

eng::routine blockBall::release() {
  if (delayTime > 0) {
    if (rigid) rigid->set_is_kinematic(true);
    co_await eng::wait_seconds(delayTime);
  }
  if (rigid) {
    // The body must stop being kinematic first, or it would ignore the velocity set next.
    rigid->set_is_kinematic(false);
    rigid->set_velocity(sVel);
  }
  // Opens the timer in on_frame, so the delay does not count: with delayTime 2 and resetTime 5 the
  // first return comes just after 7 seconds.
  bl_active = true;
  if (rigid) rigid->set_angular_velocity(randomSpin());
}

eng::vec3 blockBall::randomSpin() const {
  eng::random_source& r = eng::rt().random();
  const float a = r.range(0, 5);
  const float b = r.range(0, 5);
  const float c = r.range(0, 5);
  return {a, b, c};
}

void blockBall::on_frame() {
  if (!bl_active || resetTime <= 0) return;
  resetTimer += eng::game_time().delta;
  if (resetTimer > resetTime) returnToStart();
}

void blockBall::returnToStart() {
  resetTimer = 0;
  owner()->set_local_position(spos);
  if (rigid) {
    rigid->set_velocity(sVel);
    rigid->set_angular_velocity(randomSpin());
  }
}

void blockBall::hop() {
  // A frozen (kinematic) ball ignores velocities, as it waits for its release.
  if (jumpPow <= 0 || !rigid || rigid->is_kinematic()) return;
  // Replaces the vertical speed and keeps the sideways one, so a ball falling at -8 leaves at +10
  // with the default jumpPow.
  const eng::vec3 v = rigid->velocity();
  rigid->set_velocity({v.x, jumpPow, v.z});
}

void blockBall::on_collision(const eng::collision&) { hop(); }
void blockBall::on_trigger(const eng::trigger_contact&) { hop(); }

void blockBall::hit() { show_piece_effect(ef_wave, *owner(), 0.1f); }

void blockBall::hitPos(eng::vec3 pos) { show_effect_at(ef_wave, pos); }

void blockBall::remove() {
  show_piece_effect(ef_destroy, *owner(), 0.1f);
  owner()->set_active(false);
}

void blockBall::visit(eng::field_visitor& v) {
  v("ef_wave", ef_wave);
  v("ef_destroy", ef_destroy);
  v("rigid", rigid);
  v("resetTime", resetTime);
  v("delayTime", delayTime);
  v("jumpPow", jumpPow);
  v("sVel", sVel);
  v("resetTimer", resetTimer);
  v("bl_active", bl_active);
  v("spos", spos);
  v.op("hit", [this] { hit(); });
  v.op("hitPos", [this](eng::vec3 p) { hitPos(p); });
  v.op("remove", [this] { remove(); });
}
