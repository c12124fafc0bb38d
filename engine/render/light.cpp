/*
 * Exposes a light's settings as named fields and lists the light with the render world from
 * enabling until disabling.
 */
#include "engine/render/light.h"

#include "engine/core/component_registry.h"

namespace eng {

BD_REGISTER_COMPONENT(light);

void light::visit(field_visitor& v) {
  v("kind", kind);
  v("color", color);
  v("intensity", intensity);
  v("range", range);
  v("shadows", shadows);
}

void light::on_enable() { render_world::get().add(this, slot_); }

void light::on_disable() {
  if (slot_.world) slot_.world->remove(this, slot_);
}

}  // namespace eng
