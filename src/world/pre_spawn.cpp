/*
 * Chooses the instance's parent in the order parent, target's parent, marker's own parent, then
 * takes it from the pool; an unset template spawns nothing.
 */
#include "src/world/pre_spawn.h"

#include "engine/assets/object_pool.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"

BD_REGISTER_COMPONENT(pre_spawn);

void pre_spawn::on_create() {
  if (!pre) return;
  eng::object* under = owner()->parent();
  if (parent) {
    under = parent.get();
  } else if (target) {
    under = target->parent();
  }
  eng::object_pool::get().take(pre, owner()->position(), owner()->rotation(), under);
}

void pre_spawn::visit(eng::field_visitor& v) {
  v("pre", pre);
  v("parent", parent);
  v("target", target);
}
