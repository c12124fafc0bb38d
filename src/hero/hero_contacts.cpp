// The hero's contacts with the course and the outcomes of an attempt: bumps, landings, smashes while
// boosting, the clear zone, the home run, the clear drive's start, the revive and the restart.
#include <cmath>

#include "engine/assets/object_pool.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "src/audio/sound_manager.h"
#include "src/audio/util.h"
#include "src/camera/cam.h"
#include "src/game/game.h"
#include "src/hero/hero.h"

namespace {

void play(const char* name) {
  if (sound_manager::instance[0]) sound_manager::instance[0]->playOneShot(name);
}

void shake(float pow) {
  if (cam::instance) cam::instance->shake(pow);
}

// Either a negligible +1 or a strong negative spin.
float torque_draw() {
  auto& r = eng::rt().random();
  return r.range_int(0, 2) == 0 ? 1.0f : -r.range(5000, 6500);
}

eng::vec3 flat_normalised(eng::vec3 d) {
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  return len > 0 ? eng::vec3(d.x / len, 0, d.z / len) : eng::vec3(0);
}

}  // namespace

void hero::on_collision(const eng::collision& c) {
  eng::object* other = c.other;
  eng::rigid_body* rb = rigid.get();
  if (!other || !rb) return;
  const eng::vec3 me = owner()->position();
  const eng::vec3 them = other->position();
  const eng::vec3 d(me.x - them.x, 0, me.z - them.z);

  if (other->compare_tag("bottom")) {
    // Air time accumulates over hops until a floor contact finds more than 0.4 s.
    if (stompTimer <= 0.4f) return;
    play("hit3");
    if (!c.contacts.empty() && ef_hitBottom) {
      const eng::vec3 p = c.contacts.front().point;
      eng::object_pool::get().take(ef_hitBottom, {p.x, them.y + 0.2f, p.z}, ef_hitBottom.proto->local_rotation());
    }
    stompTimer = 0;
    util::Vib(haptic::medium_impact);
  } else if (other->compare_tag("blockRed")) {
    if (bl_boost) return;
    other->send_message("hit");
    const float r = eng::rt().random().range(0, 1);
    if (r < 0.1f) {
      play("homerun");
      shake(2);
      rb->add_force(flat_normalised(d) * 3000.0f + eng::vec3(0, 1000, 0));
      const float a = torque_draw();
      const float b = torque_draw();
      const float cz = torque_draw();
      rb->add_torque({a, b, cz});
      start_routine(homeRunGameOver());
      util::Vib(haptic::heavy_impact);
    } else {
      play("hit2");
      shake(1.5f);
      rb->add_force(flat_normalised(d) * 450.0f + eng::vec3(0, 150, 0));
      rb->add_torque({0, torque_draw(), 0});
      util::Vib(haptic::light_impact);
    }
    // The push turns to the current heading, so the hero stops drifting along the old one.
    dir_force = owner()->forward();
  } else if (other->compare_tag("block")) {
    if (bl_boost) return;
    play("hit1");
    other->send_message("hit");
    // Not normalised: the push grows with the distance between the centres.
    rb->add_force(eng::vec3(d.x, 0.1f, d.z) * 250.0f);
    util::Vib(haptic::light_impact);
  } else if (other->compare_tag("wall")) {
    if (hitTimer > 0) return;
    play("hit1");
    if (!c.contacts.empty()) {
      const eng::vec3 p = c.contacts.front().point;
      other->send_message("hitPos", eng::value(p + eng::vec3(0, 0.1f, 0)));
      rb->add_force(eng::vec3(me.x - p.x, 0.1f, me.z - p.z) * 250.0f);
    }
    hitTimer = 0.2f;
  }
}

void hero::on_trigger(const eng::trigger_contact& t) {
  eng::object* other = t.other;
  if (!other) return;
  if (other->compare_tag("block") || other->compare_tag("blockRed")) {
    if (!bl_boost) return;
    play("destroy2");
    set_boostTimer(boostTimer() + 0.3f * boostTime);
    shake(1);
    other->send_message("remove");
    util::Vib(haptic::medium_impact);
  } else if (other->compare_tag("clearZone")) {
    if (game::instance) game::instance->set_st_game(en_game::clear);
    util::Vib(haptic::medium_impact);
  }
}

eng::routine hero::homeRunGameOver() {
  co_await eng::wait_seconds(1.5);
  if (game::instance) game::instance->set_st_play(en_play::over);
}

void hero::clear() {
  bl_clear = true;
  boostOff();
  if (ef_clear) ef_clear->set_active(true);
  if (eng::rigid_body* rb = rigid.get()) {
    rb->set_use_gravity(false);
    rb->set_velocity({0, 0, maxSpeed});
    rb->set_angular_velocity(eng::vec3(0));
    rb->set_rotation(eng::quat_identity);
  } else {
    owner()->set_rotation(eng::quat_identity);
  }
}

void hero::revive() {
  // The game-over screen offers a revive only when there is a revive point.
  if (!saveTrans) return;
  reset(saveTrans->position() + eng::vec3(0, 2, 2));
}

void hero::reset() {
  saveTrans.reset();
  reset(spos);
}
