/*
 * Runs the configured actions, passing this component's own object along, once the base grants the
 * back key.
 */
#include "src/ui/androidEscapeFunc.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/action_list.h"

BD_REGISTER_COMPONENT(androidEscapeFunc);

void androidEscapeFunc::act() { eng::run_actions(func, owner()); }

void androidEscapeFunc::visit(eng::field_visitor& v) { v("func", func); }
