/*
 * Keeps its owner on iOS only: on another platform the start step destroys it when bl_destroy is
 * set and otherwise deactivates it.
 */
#include "src/ui/onlyIOS.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/app_platform.h"

BD_REGISTER_COMPONENT(onlyIOS);

void onlyIOS::on_start() {
  if (eng::current_platform() == eng::app_platform::ios) return;
  if (bl_destroy)
    eng::rt().destroy(owner());
  else
    owner()->set_active(false);
}

void onlyIOS::visit(eng::field_visitor& v) { v("bl_destroy", bl_destroy); }
