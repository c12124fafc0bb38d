#include "src/camera/cam_game.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(cam_game);

cam_game* cam_game::instance = nullptr;

void cam_game::on_create() {
  instance = this;
  eng::set_singleton("cam_game", this);
}

void cam_game::on_destroy() {
  if (instance == this) instance = nullptr;
}

void cam_game::set_st_state(en_state v) {
  if (v == _st_state) return;
  _st_state = v;
}

void cam_game::reset() { set_st_state(en_state::basic); }

void cam_game::visit(eng::field_visitor& v) {
  v.prop("st_state", [this] { return st_state(); }, [this](en_state s) { set_st_state(s); });
  v.op("reset", [this] { reset(); });
}
