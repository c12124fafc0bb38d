#include "src/hero/hero.h"

#include <algorithm>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "src/audio/sound_manager.h"
#include "src/camera/cam.h"
#include "src/game/game.h"
#include "src/game/tut_manager.h"
#include "src/skins/skin.h"
#include "src/ui/ui_pointerState.h"
#include "src/world/map.h"

BD_REGISTER_COMPONENT(hero);

hero* hero::instance = nullptr;

namespace {

void play(const char* name) {
  if (sound_manager::instance[0]) sound_manager::instance[0]->playOneShot(name);
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Short rays reach just below the wheels; the long one finds the ground under the middle of the hero.
constexpr float short_ray = 0.15f;
constexpr float long_ray = 0.5f;

}  // namespace

void hero::set_boostTimer(float v) { _boostTimer = std::min(v, boostTime); }

// --- lifecycle ---

void hero::on_create() {
  instance = this;
  eng::set_singleton("hero", this);
  // The stage may be rebuilt (and the hero reset) before the hero's first frame.
  spos = owner()->position();
  sang = owner()->euler();
}

void hero::on_destroy() {
  if (instance == this) instance = nullptr;
}

void hero::on_start() {
  rigid = owner()->get_component<eng::rigid_body>();
  if (rigid) rigid->set_max_angular_velocity(15);
  spos = owner()->position();
  sang = owner()->euler();
  boostOff();
  if (ef_clear) ef_clear->set_active(false);
  checkSkinSize();
  if (game::instance) setSkin(game::instance->currentSkin());
}

// --- physics step ---

void hero::on_physics_step() {
  game* g = game::instance;
  eng::rigid_body* rb = rigid.get();
  if (!g || !g->bl_gameLaunched || !rb) return;
  const float step = eng::game_time().fixed_delta;

  if (bl_clear) {
    clearDrive(step);
    return;
  }

  // Ground check: the long ray straight down gates everything; either short ray along the hero's own
  // down axis makes it grounded.
  bl_grounded = false;
  const eng::layer_mask mask = eng::layer_mask(m_WhatIsGround);
  auto cast = [&](std::size_t i, eng::vec3 dir, float len) -> std::optional<eng::raycast_hit> {
    if (i >= ar_groundCheck.size() || !ar_groundCheck[i]) return std::nullopt;
    return eng::physics::raycast(ar_groundCheck[i]->position(), dir, len, mask);
  };
  // Rays only look: the short ones are cast only when they can still decide something.
  const std::optional<eng::raycast_hit> ground = cast(2, {0, -1, 0}, long_ray);
  const eng::object* ground_collider = ground ? ground->object : nullptr;
  const eng::vec3 own_down = ground ? -owner()->up() : eng::vec3(0);
  const bool hit_a = ground && cast(0, own_down, short_ray).has_value();
  const bool hit_b = ground && !hit_a && cast(1, own_down, short_ray).has_value();
  if (ground) {
    eng::object* o = ground->hit_object();
    if (o->compare_tag("bottom") && o->parent() && o->sibling_index() == 0) {
      updateGameOverY();
      const std::string& pname = o->parent()->name();
      if ((!saveTrans || o->position().z > saveTrans->position().z) && !contains(pname, "goal") &&
          !contains(pname, "start"))
        saveTrans = o;
    }
    if (hit_a || hit_b) bl_grounded = true;
  }

  // Steering input: the tutorial steers through keyDown; otherwise the primary pointer, unless over UI.
  bool press = keyDown;
  if (!(tut_manager::instance && tut_manager::instance->nowTut)) {
    press = eng::input().pointer_held() && !ui_pointerState::isPointerOnUI();
    keyDown = press;
  }
  if (press && !bl_turning) {
    bl_turning = true;
    turnSpeed = maxTurnSpeed;
  } else if (!press && bl_turning) {
    bl_turning = false;
    dir_force = owner()->forward();
    // The end of the first press starts the time-attack clock.
    if (!g->bl_timeRaceCheck) g->bl_timeRaceCheck = true;
    if (bl_grounded) rb->set_angular_velocity(eng::vec3(0));
  }

  if (bl_moveLock) return;

  // Steering: always a right turn about the hero's own up axis, a fixed number of degrees per step.
  if (bl_turning) {
    turnSpeed = std::max(turnSpeed - 300 * step, minTurnSpeed);
    rb->set_rotation(rb->rotation() * eng::angle_axis(turnSpeed, eng::vec3_up));
  }

  // Drive: while steering the push keeps the old heading, with less force (a drift).
  const bool on_boost = ground_collider && ground_collider->compare_tag("boost");
  if (bl_grounded) {
    float factor = 1;
    if (bl_turning) {
      factor = turnAccelRatio;
      if (ef_smoke1) ef_smoke1->emit(1);
      if (ef_smoke2) ef_smoke2->emit(1);
    } else if (glm::length(rb->angular_velocity()) < 1) {
      dir_force = owner()->forward();
    }
    if (on_boost) factor *= 3;
    rb->add_force(dir_force * accelSpeed * factor * step * 80.0f);
    const eng::vec3 v = rb->velocity();
    if (glm::length(v) > maxSpeed && jumpTimer > 0.5f) rb->set_velocity(glm::normalize(v) * maxSpeed);
  }

  // Pads, by the tag of the collider under the long ray.
  if (ground_collider) {
    if (on_boost) {
      if (bl_boost) {
        set_boostTimer(boostTime);
      } else {
        play("boost");
        boostOn();
      }
    } else if (ground_collider->compare_tag("jump") && jumpTimer >= 1) {
      play("jump");
      jumpTimer = 0;
      eng::vec3 h(dir_force.x, 0, dir_force.z);
      if (glm::length(h) > 0) h = glm::normalize(h);
      rb->add_force(h * 150.0f + eng::vec3(0, 600, 0));
      rb->add_torque(-7.0f * owner()->right());
    }
  }

  selfRight();
}

void hero::selfRight() {
  eng::rigid_body* rb = rigid.get();
  const eng::vec3 w = rb->angular_velocity();
  // The look-ahead grows with the squared spin: a fast-spinning hero rights itself toward where its up
  // is turning, not where it points now, so the torque does not overshoot.
  const float angle = glm::dot(w, w) * 57.29578f * stability / stableSpeed;
  eng::vec3 predicted_up = owner()->up();
  if (glm::dot(w, w) > 0) predicted_up = eng::angle_axis(angle, w) * predicted_up;
  rb->add_torque(glm::cross(predicted_up, eng::vec3_up) * stableSpeed * stableSpeed);
}

void hero::clearDrive(float step) {
  eng::rigid_body* rb = rigid.get();
  rb->add_force(400.0f * owner()->forward());
  const float cap = 60 * maxSpeed;
  if (rb->velocity().z > cap) rb->set_velocity({0, 0, cap});
  clear_tx_timer -= step;
  if (clear_tx_timer < 0) {
    auto& r = eng::rt().random();
    clear_tx_timer = r.range(1, 7);
    clear_tx = r.range(-2, 2);
  }
  const eng::vec3 p = owner()->position();
  const float y = map::instance ? map::instance->ty : p.y;
  rb->set_position({p.x + step * (clear_tx - p.x), y, p.z});
  rb->set_angular_velocity(eng::vec3(0));
  rb->set_rotation(eng::quat_identity);
}

// --- frame step ---

void hero::on_frame() {
  game* g = game::instance;
  eng::rigid_body* rb = rigid.get();
  if (!g || !g->bl_gameLaunched || !rb) return;
  const float dt = eng::game_time().delta;

  if (g->st_game() == en_game::game && bl_grounded && bl_turning) {
    t_sound_turn_volume = std::min(t_sound_turn_volume + 2 * dt, 1.0f);
  } else {
    t_sound_turn_volume = std::max(t_sound_turn_volume - 10 * dt, 0.0f);
  }
  if (sound_turn) sound_turn->set_volume(t_sound_turn_volume);

  if (bl_clear) return;

  if (g->st_game() == en_game::game && bl_moveLock && eng::input().pointer_held() && !ui_pointerState::isPointerOnUI())
    bl_moveLock = false;

  if (g->st_play() == en_play::play && owner()->position().y < gameOverY) {
    g->set_st_play(en_play::over);
    return;
  }

  // The boost runs down only on the ground; in the air it holds.
  if (boostTimer() > 0 && bl_grounded) {
    set_boostTimer(boostTimer() - dt);
    if (ef_boostTail && boostTime > 0) ef_boostTail->start_lifetime = boostTimer() / boostTime * 0.3f;
  } else if (boostTimer() <= 0 && bl_boost) {
    boostOff();
  }

  if (bl_moveLock) return;

  if (!bl_grounded) {
    stompTimer = std::min(stompTimer + dt, 3.0f);
  } else if (stompTimer < 0) {
    stompTimer = 0;
  }
  if (hitTimer > -1) hitTimer -= dt;
  jumpTimer = std::min(jumpTimer + dt, 1.0f);

  // Stuck lift: hanging still in the air (the frame time itself is the speed threshold); short stops
  // add up.
  const eng::vec3 v = rb->velocity();
  if (!bl_grounded) {
    if (glm::dot(v, v) < dt) {
      noMoveTimer += dt;
      if (noMoveTimer >= noMoveTime) {
        noMoveTimer = 0;
        reset(owner()->position() + eng::vec3(0, 2, 0));
      }
    }
  } else if (glm::dot(dir_force, dir_force) > 0 && glm::dot(v, v) < dt) {
    // On the ground the drive pushes it on: held still for a while, something holds it (a piece it is
    // pressed against with no new contact). It is lifted too, set back from what holds it so that it
    // lands on the floor, upright, rather than on the piece's edge.
    pinTimer += dt;
    if (pinTimer >= pinTime) {
      pinTimer = 0;
      eng::vec3 back(dir_force.x, 0, dir_force.z);
      if (glm::dot(back, back) > 0) back = glm::normalize(back);
      reset(owner()->position() - back + eng::vec3(0, 2, 0));
    }
  } else {
    pinTimer = 0;
  }
}

// --- placement and boost ---

void hero::reset(eng::vec3 tpos) {
  bl_moveLock = true;
  bl_clear = false;
  eng::rigid_body* rb = rigid.get();
  if (rb) rb->set_use_gravity(true);
  if (ef_clear) ef_clear->set_active(false);
  boostOff();
  bl_turning = false;
  dir_force = eng::vec3(0);
  if (rb) {
    rb->set_rotation(eng::euler_to_quat(sang));
    rb->set_velocity(eng::vec3(0));
    rb->set_angular_velocity(eng::vec3(0));
    rb->set_position(tpos);
  } else {
    owner()->set_euler(sang);
    owner()->set_position(tpos);
  }
}

void hero::boostOn() {
  set_boostTimer(boostTime);
  if (cam::instance) cam::instance->shake(0.1f);
  setAllCrackCollider(false);
  if (ef_tail) ef_tail->set_active(false);
  if (ef_boost) ef_boost->set_active(true);
  bl_boost = true;
}

void hero::boostOff() {
  setAllCrackCollider(true);
  if (ef_tail) ef_tail->set_active(true);
  if (ef_boost) ef_boost->set_active(false);
  bl_boost = false;
  set_boostTimer(0);
}

void hero::setAllCrackCollider(bool bl) {
  for (const char* tag : {"block", "blockRed"})
    for (eng::object* o : eng::rt().find_all_with_tag(tag))
      if (auto* c = o->get_component<eng::collider>()) c->set_is_trigger(!bl);
}

void hero::updateGameOverY() { gameOverY = owner()->position().y - 10; }

// --- description ---

void hero::visit(eng::field_visitor& v) {
  v.prop("maxSpeed", [] { return maxSpeed; });
  v.prop("accelSpeed", [] { return accelSpeed; });
  v.prop("turnAccelRatio", [] { return turnAccelRatio; });
  v.prop("maxTurnSpeed", [] { return maxTurnSpeed; });
  v.prop("minTurnSpeed", [] { return minTurnSpeed; });
  v.prop("noMoveTime", [] { return noMoveTime; });
  v.prop("stability", [] { return stability; });
  v.prop("stableSpeed", [] { return stableSpeed; });

  v("m_WhatIsGround", m_WhatIsGround);
  v("ar_groundCheck", ar_groundCheck);
  v("boostTime", boostTime);
  v("box_skin", box_skin);
  v("ef_boost", ef_boost);
  v("ef_boost_aura", ef_boost_aura);
  v("ef_clear", ef_clear);
  v("ef_boostTail", ef_boostTail);
  v("ef_smoke1", ef_smoke1);
  v("ef_smoke2", ef_smoke2);
  v("ef_hitBottom", ef_hitBottom);
  v("sound_turn", sound_turn);

  v("rigid", rigid);
  v("spos", spos);
  v("sang", sang);
  v("dir_force", dir_force);
  v("bl_turning", bl_turning);
  v("turnSpeed", turnSpeed);
  v("keyDown", keyDown);
  v("bl_grounded", bl_grounded);
  v("bl_moveLock", bl_moveLock);
  v("_boostTimer", _boostTimer);
  v("bl_boost", bl_boost);
  v("gameOverY", gameOverY);
  v("saveTrans", saveTrans);
  v("stompTimer", stompTimer);
  v("jumpTimer", jumpTimer);
  v("hitTimer", hitTimer);
  v("noMoveTimer", noMoveTimer);
  v("pinTimer", pinTimer);
  v.prop("pinTime", [] { return pinTime; });
  v("t_sound_turn_volume", t_sound_turn_volume);
  v("bl_clear", bl_clear);
  v("clear_tx", clear_tx);
  v("clear_tx_timer", clear_tx_timer);
  v("currentSkin", currentSkin);
  v("ef_tail", ef_tail);
  v.prop(
      "boostTimer", [this] { return boostTimer(); }, [this](float t) { set_boostTimer(t); });

  v.op("reset", [this](const eng::args& a) {
    if (a.empty()) {
      reset();
    } else if (a.size() >= 3) {
      reset({float(a[0].as_float()), float(a[1].as_float()), float(a[2].as_float())});
    } else {
      reset(a[0].as_vec3());
    }
  });
  v.op("boostOn", [this] { boostOn(); });
  v.op("boostOff", [this] { boostOff(); });
  v.op("setAllCrackCollider", [this](bool b) { setAllCrackCollider(b); });
  v.op("updateGameOverY", [this] { updateGameOverY(); });
  v.op("clear", [this] { clear(); });
  v.op("revive", [this] { revive(); });
  v.op("setSkin", [this](int n) { setSkin(n); });
  v.op("checkSkinSize", [this] { checkSkinSize(); });
  v.op("toggleSkinSize", [this] { toggleSkinSize(); });
  v.op("checkEfSetup", [this] { checkEfSetup(); });
}
