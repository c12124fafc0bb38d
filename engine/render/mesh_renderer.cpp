/*
 * Exposes a mesh renderer's settings as named fields and lists it with the render world from
 * enabling until disabling.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/component_registry.h"

namespace eng {

BD_REGISTER_COMPONENT(mesh_renderer);

void mesh_renderer::visit(field_visitor& v) {
  v("mesh", mesh);
  v("material", material);
  v("cast_shadow", cast_shadow);
}

void mesh_renderer::on_enable() { render_world::get().add(this, slot_); }

void mesh_renderer::on_disable() {
  if (slot_.world) slot_.world->remove(this, slot_);
}

}  // namespace eng
