#include "src/camera/cam.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"

BD_REGISTER_COMPONENT(cam);

cam* cam::instance = nullptr;

void cam::on_create() {
  instance = this;
  eng::set_singleton("cam", this);
  spos = owner()->local_position();
}

void cam::on_destroy() {
  if (instance == this) instance = nullptr;
}

void cam::set_background(eng::color c) {
  background = c;
  if (camera) camera->background = c;
}

void cam::shake(float pow) {
  // Uniform over the unit disc: the square root of a uniform radius.
  auto& r = eng::rt().random();
  const float radius = std::sqrt(r.range(0, 1));
  const float angle = r.range(0, 6.2831853f);
  const eng::vec2 p{radius * std::cos(angle), radius * std::sin(angle)};
  owner()->set_local_position(owner()->local_position() + eng::vec3(p.x * pow, p.y * pow, 0));
  // Every shake's tween ends on spos, and the last one begun wins: overlaps still come to rest.
  eng::tween_local_position(owner(), spos, 0.4f, eng::ease::out_elastic);
}

void cam::visit(eng::field_visitor& v) {
  v("camera", camera);
  v("spos", spos);
  v("background", background);
  v.op("shake", [this](float p) { shake(p); });
}
