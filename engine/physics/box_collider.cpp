/*
 * Keeps a box's centre and size and describes them as a collider_shape; the setters call
 * shape_changed so that a registered collider's world hears of the edit.
 */
#include "engine/physics/box_collider.h"

#include "engine/core/component_registry.h"

namespace eng {

void box_collider::set_center(vec3 c) {
  center_ = c;
  shape_changed();
}

void box_collider::set_size(vec3 s) {
  size_ = s;
  shape_changed();
}

collider_shape box_collider::shape() const {
  collider_shape s;
  s.k = collider_shape::kind::box;
  s.center = center_;
  s.size = size_;
  return s;
}

void box_collider::visit(field_visitor& v) {
  collider::visit(v);
  v("center", center_);
  v("size", size_);
}

BD_REGISTER_COMPONENT(box_collider);

}  // namespace eng
