#include "src/camera/cam_game.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/tween/tween.h"

BD_REGISTER_COMPONENT(cam_game);

cam_game* cam_game::instance = nullptr;

namespace {
constexpr float clear_tilt = 40;  // degrees the pivot looks down in the clear shot
constexpr float clear_near = -6;  // camera distance range of the clear shot's breathing
constexpr float clear_far = -25;
constexpr float clear_breath = 7;  // seconds per leg of the breathing
constexpr float spin_rate = 30;    // degrees per second of the game-over and clear spins
}  // namespace

void cam_game::on_create() {
  instance = this;
  eng::set_singleton("cam_game", this);
}

void cam_game::on_destroy() {
  if (instance == this) instance = nullptr;
}

void cam_game::on_start() {
  if (target) rpos = owner()->position() - target->position();
  srot = owner()->euler();
  if (tr_dir) dir_srot = tr_dir->local_euler();
  if (tr_dist) dist_spos = tr_dist->local_position();
}

void cam_game::on_frame() {
  // The offset is kept exactly, in world space, in every state: only the view direction turns.
  if (target) owner()->set_position(target->position() + rpos);
  const float dt = eng::game_time().delta;
  if (_st_state == en_state::gameOver) {
    owner()->rotate_local({-spin_rate * dt, spin_rate * dt, 0});
  } else if (_st_state == en_state::clear) {
    owner()->rotate_local({0, spin_rate * dt, 0});
  }
}

void cam_game::set_st_state(en_state v) {
  if (v == _st_state) return;
  _st_state = v;
  if (tr_dist) eng::stop_tweens(tr_dist.get());
  if (v == en_state::clear) {
    if (tr_dir) tr_dir->set_euler({clear_tilt, 0, 0});
    if (tr_dist) {
      tr_dist->set_local_position({dist_spos.x, dist_spos.y, clear_near});
      eng::tween_local_z(tr_dist.get(), clear_far, clear_breath, eng::ease::in_out_cubic, eng::loop_type::ping_pong,
                         eng::loop_forever);
    }
  } else if (v == en_state::basic) {
    if (tr_dir) tr_dir->set_local_euler(dir_srot);
    if (tr_dist) tr_dist->set_local_position(dist_spos);
  }
}

void cam_game::reset() {
  set_st_state(en_state::basic);
  owner()->set_euler(srot);
}

void cam_game::visit(eng::field_visitor& v) {
  v("target", target);
  v("tr_dir", tr_dir);
  v("tr_dist", tr_dist);
  v("rpos", rpos);
  v("srot", srot);
  v("dir_srot", dir_srot);
  v("dist_spos", dist_spos);
  v("_st_state", _st_state);
  v.prop(
      "st_state", [this] { return st_state(); }, [this](en_state s) { set_st_state(s); });
  v.op("reset", [this] { reset(); });
}
