/*
 * Checks the platform once, in the start step, and returns early on Android; elsewhere bl_destroy
 * chooses between destroying and deactivating the owner.
 */
#include "src/ui/onlyAndroid.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/app_platform.h"

BD_REGISTER_COMPONENT(onlyAndroid);

void onlyAndroid::on_start() {
  if (eng::current_platform() == eng::app_platform::android) return;
  if (bl_destroy)
    eng::rt().destroy(owner());
  else
    owner()->set_active(false);
}

void onlyAndroid::visit(eng::field_visitor& v) { v("bl_destroy", bl_destroy); }
