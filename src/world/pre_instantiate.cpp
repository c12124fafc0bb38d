#include "src/world/pre_instantiate.h"

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"

BD_REGISTER_COMPONENT(pre_instantiate);

void pre_instantiate::on_create() {
  if (!pre) return;
  eng::object* under = parent ? parent.get() : owner()->parent();
  // A clone keeps the template's own rotation; only its position comes from the marker.
  eng::rt().instantiate(*pre.proto, owner()->position(), pre.proto->local_rotation(), under);
}

void pre_instantiate::visit(eng::field_visitor& v) {
  v("pre", pre);
  v("parent", parent);
}
