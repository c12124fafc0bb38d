/*
 * Passes the back press to the button's click; with no button set, the press is still used up.
 */
#include "src/ui/androidEscapeBt.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

BD_REGISTER_COMPONENT(androidEscapeBt);

void androidEscapeBt::act() {
  if (bt_target) bt_target->click();
}

void androidEscapeBt::visit(eng::field_visitor& v) { v("bt_target", bt_target); }
