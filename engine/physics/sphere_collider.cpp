/*
 * Stores a sphere's centre and radius, describes them as a collider_shape and reports each set
 * through shape_changed.
 */
#include "engine/physics/sphere_collider.h"

#include "engine/core/component_registry.h"

namespace eng {

void sphere_collider::set_center(vec3 c) {
  // Stored before the notification, so a shape() call made in response sees the new value.
  center_ = c;
  shape_changed();
}

void sphere_collider::set_radius(float r) {
  radius_ = r;
  shape_changed();
}

collider_shape sphere_collider::shape() const {
  collider_shape s;
  s.k = collider_shape::kind::sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void sphere_collider::visit(field_visitor& v) {
  collider::visit(v);
  v("center", center_);
  v("radius", radius_);
}

BD_REGISTER_COMPONENT(sphere_collider);

}  // namespace eng
