/*
 * Keeps a capsule's dimensions and axis and describes them as a collider_shape; the setters report
 * edits through shape_changed.
 */
#include "engine/physics/capsule_collider.h"

#include "engine/core/component_registry.h"

namespace eng {

void capsule_collider::set_center(vec3 c) {
  center_ = c;
  shape_changed();
}

void capsule_collider::set_radius(float r) {
  radius_ = r;
  shape_changed();
}

void capsule_collider::set_height(float h) {
  height_ = h;
  shape_changed();
}

void capsule_collider::set_direction(eng::axis a) {
  direction_ = a;
  shape_changed();
}

collider_shape capsule_collider::shape() const {
  collider_shape s;
  s.k = collider_shape::kind::capsule;
  s.center = center_;
  s.radius = radius_;
  // The height includes both caps: with the default radius 0.5 and height 2, the straight part is
  // 2 - 2 * 0.5 = 1 long.
  s.height = height_;
  s.direction = direction_;
  return s;
}

void capsule_collider::visit(field_visitor& v) {
  collider::visit(v);
  v("center", center_);
  v("radius", radius_);
  v("height", height_);
  v("direction", direction_);
}

BD_REGISTER_COMPONENT(capsule_collider);

}  // namespace eng
