/*
 * Holds the choice of one primitive, describes it to the physics world as a mesh shape, and
 * reports changes made through the setter.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/component_registry.h"

namespace eng {

void mesh_collider::set_mesh(mesh_shape m) {
  mesh_ = m;
  shape_changed();
}

collider_shape mesh_collider::shape() const {
  collider_shape s;
  s.k = collider_shape::kind::mesh;
  s.mesh = mesh_;
  return s;
}

void mesh_collider::visit(field_visitor& v) {
  collider::visit(v);
  v("mesh", mesh_);
}

BD_REGISTER_COMPONENT(mesh_collider);

}  // namespace eng
