/*
 * Copies the target's position to the owner every frame; without a target the owner stays put.
 */
#include "src/camera/follow.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

BD_REGISTER_COMPONENT(follow);

void follow::on_frame() {
  if (eng::object* t = target.get()) owner()->set_position(t->position());
}

void follow::visit(eng::field_visitor& v) { v("target", target); }
