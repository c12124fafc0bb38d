#pragma once
// A sphere collider. Under a non-uniform scale it stays a sphere, with the largest scale applied to
// its radius.
#include "engine/physics/collider.h"

namespace eng {

class sphere_collider : public collider {
 public:
  vec3 center() const { return center_; }
  void set_center(vec3 c);
  // Radius in the object's own units.
  float radius() const { return radius_; }
  void set_radius(float r);

  collider_shape shape() const override;
  void visit(field_visitor& v) override;

 private:
  vec3 center_{0};
  float radius_ = 0.5f;
};

}  // namespace eng
