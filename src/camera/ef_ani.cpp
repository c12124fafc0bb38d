/*
 * Gives a referenced object, which need not be the owner, back to the pool on request.
 */
#include "src/camera/ef_ani.h"

#include "engine/assets/object_pool.h"
#include "engine/core/component_registry.h"

BD_REGISTER_COMPONENT(ef_ani);

void ef_ani::ani_destory() {
  // With no target set the call does nothing.
  if (destroy_target) eng::object_pool::get().give_back(destroy_target.get());
}

void ef_ani::visit(eng::field_visitor& v) {
  v("destroy_target", destroy_target);
  v.op("ani_destory", [this] { ani_destory(); });
}
