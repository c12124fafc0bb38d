/*
 * Turns the owner each frame by a cached quaternion step.
 */
#include "src/camera/rotate.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

BD_REGISTER_COMPONENT(rotate);

void rotate::on_frame() {
  // With rot.y = 0.9, speed 1 and a 0.02 s frame: 0.9 × 0.02 × 100 = 1.8 degrees.
  const eng::vec3 degrees = rot * eng::game_time().delta * speed * 100.0f;
  if (!has_step_ || degrees != step_degrees_) {
    has_step_ = true;
    step_degrees_ = degrees;
    step_ = eng::euler_to_quat(degrees);
  }
  eng::object* o = owner();
  // Multiplying on the right turns about the object's own axes.
  o->set_local_rotation(o->local_rotation() * step_);
}

void rotate::visit(eng::field_visitor& v) {
  v("rot", rot);
  v("speed", speed);
}
