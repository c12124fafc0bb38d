#include "engine/render/mesh_renderer.h"

#include "engine/core/component_registry.h"

namespace eng {

BD_REGISTER_COMPONENT(mesh_renderer);

void mesh_renderer::visit(field_visitor& v) {
  v("mesh", mesh);
  v("material", material);
  v("cast_shadow", cast_shadow);
}

}  // namespace eng
