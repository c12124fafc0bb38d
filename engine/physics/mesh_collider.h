#pragma once
// A collider in the form of one of the unit primitive meshes (see mesh_shape), scaled and mirrored
// with its object exactly as the drawn mesh is: boxes and planes become boxes, the round primitives
// stay exact under uniform scales and become convex hulls under other scales, the wedge is a hull.
#include "engine/physics/collider.h"

namespace eng {

class mesh_collider : public collider {
 public:
  mesh_shape mesh() const { return mesh_; }
  void set_mesh(mesh_shape m);

  collider_shape shape() const override;
  void visit(field_visitor& v) override;

 private:
  mesh_shape mesh_ = mesh_shape::box;
};

}  // namespace eng
