/*
 * Sets the body's yaw rate anew each physics step.
 */
#include "src/camera/wall_rot.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"

BD_REGISTER_COMPONENT(wall_rot);

void wall_rot::on_physics_step() {
  if (!rigid) return;
  const float m = owner()->lossy_scale().x < 0 ? -1.0f : 1.0f;
  // With a 0.02 s step and yspeed 10: 0.02 × 10 × 60 = 12; a negative x scale gives -12.
  rigid->set_angular_velocity({0, eng::game_time().fixed_delta * yspeed * m * 60.0f, 0});
}

void wall_rot::visit(eng::field_visitor& v) {
  v("rigid", rigid);
  v("yspeed", yspeed);
}
