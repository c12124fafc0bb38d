/*
 * Activates the quit panel; the base calls act only after can_act found that panel present and
 * inactive.
 */
#include "src/ui/androidEscapeQuitOpen.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

BD_REGISTER_COMPONENT(androidEscapeQuitOpen);

void androidEscapeQuitOpen::act() {
  if (gbj_quit) gbj_quit->set_active(true);
}

void androidEscapeQuitOpen::visit(eng::field_visitor& v) { v("gbj_quit", gbj_quit); }
