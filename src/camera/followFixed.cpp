/*
 * Copies the target's position in the physics step, not per frame; without a target the owner
 * stays put.
 */
#include "src/camera/followFixed.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

BD_REGISTER_COMPONENT(followFixed);

void followFixed::on_physics_step() {
  if (eng::object* t = target.get()) owner()->set_position(t->position());
}

void followFixed::visit(eng::field_visitor& v) { v("target", target); }
