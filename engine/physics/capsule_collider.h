#pragma once
// A capsule collider: a cylinder with half-sphere caps, lying along one of its object's axes.
#include "engine/physics/collider.h"

namespace eng {

class capsule_collider : public collider {
 public:
  vec3 center() const { return center_; }
  void set_center(vec3 c);
  // Radius of the caps and the body, in the object's own units.
  float radius() const { return radius_; }
  void set_radius(float r);
  // Total length along the axis, caps included (never less than twice the radius), own units.
  float height() const { return height_; }
  void set_height(float h);
  eng::axis direction() const { return direction_; }
  void set_direction(eng::axis a);

  collider_shape shape() const override;
  void visit(field_visitor& v) override;

 private:
  vec3 center_{0};
  float radius_ = 0.5f;
  float height_ = 2;
  eng::axis direction_ = eng::axis::y;
};

}  // namespace eng
