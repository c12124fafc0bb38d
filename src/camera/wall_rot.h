#pragma once
// A turning wall: each physics step its body spins about world y at step × yspeed × 60 radians per
// second, the other way round when the wall is mirrored.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class rigid_body;
}

class wall_rot : public eng::component {
 public:
  eng::ref<eng::rigid_body> rigid;  // the wall's body (kinematic)
  float yspeed = 10;                // spin rate factor

  void on_physics_step() override;
  void visit(eng::field_visitor& v) override;
};
