/*
 * Each enable starts a timed return of the owner to the object pool; despawn gives it back without
 * the wait.
 */
#include "src/camera/ef.h"

#include "engine/assets/object_pool.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"

BD_REGISTER_COMPONENT(ef);

void ef::on_enable() { start_routine(lifetime()); }

eng::routine ef::lifetime() {
  // Read once, before the wait: clearing it later does not stop the return.
  if (!timeDestroy) co_return;
  co_await eng::wait_seconds(destroyTime);
  eng::object_pool::get().give_back(owner());
}

void ef::despawn() { eng::object_pool::get().give_back(owner()); }

void ef::visit(eng::field_visitor& v) {
  v("timeDestroy", timeDestroy);
  v("destroyTime", destroyTime);
  v.op("despawn", [this] { despawn(); });
}
