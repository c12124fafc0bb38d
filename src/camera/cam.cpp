#include "src/camera/cam.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(cam);

cam* cam::instance = nullptr;

void cam::on_create() {
  instance = this;
  eng::set_singleton("cam", this);
}

void cam::on_destroy() {
  if (instance == this) instance = nullptr;
}

void cam::set_background(eng::color c) { background = c; }

void cam::visit(eng::field_visitor& v) {
  v("background", background);
}
