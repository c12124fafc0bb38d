#pragma once
// A box collider: a box of `size` centred at `center` in its object's own space.
#include "engine/physics/collider.h"

namespace eng {

class box_collider : public collider {
 public:
  vec3 center() const { return center_; }
  void set_center(vec3 c);
  // Full edge lengths in the object's own units (the object's scale applies on top).
  vec3 size() const { return size_; }
  void set_size(vec3 s);

  collider_shape shape() const override;
  void visit(field_visitor& v) override;

 private:
  vec3 center_{0};
  vec3 size_{1};
};

}  // namespace eng
