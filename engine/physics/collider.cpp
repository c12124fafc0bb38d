/*
 * Ties a collider to a physics world through slot_: enabling adds it, setters notify the world,
 * and disabling or destruction removes it. While slot_ has no world, a setter only stores its
 * value.
 */
#include "engine/physics/collider.h"

#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace eng {

collider::~collider() {
  if (slot_.world) slot_.world->remove_collider(*this);
}

void collider::set_is_trigger(bool t) {
  trigger_ = t;
  shape_changed();
}

void collider::set_friction(float f) {
  friction_ = f;
  shape_changed();
}

void collider::set_bounciness(float b) {
  bounciness_ = b;
  shape_changed();
}

void collider::shape_changed() {
  if (slot_.world) slot_.world->collider_changed(*this);
}

rigid_body* collider::attached_body() const {
  // The search starts at the collider's own object and skips inactive bodies, so a disabled body
  // here lets an active one on a parent win.
  for (const object* o = owner(); o; o = o->parent())
    for (std::size_t i = 0; i < o->component_count(); ++i)
      if (auto* b = dynamic_cast<rigid_body*>(o->component_at(i)); b && b->active()) return b;
  return nullptr;
}

void collider::visit(field_visitor& v) {
  v("is_trigger", trigger_);
  v("friction", friction_);
  v("bounciness", bounciness_);
}

void collider::on_enable() {
  if (physics_world* w = physics_world::current()) w->add_collider(*this);
}

void collider::on_disable() {
  if (slot_.world) slot_.world->remove_collider(*this);
}

}  // namespace eng
