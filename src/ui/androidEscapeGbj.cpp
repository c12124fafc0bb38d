/*
 * Deactivates the owner, which also gives up the back key.
 */
#include "src/ui/androidEscapeGbj.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

BD_REGISTER_COMPONENT(androidEscapeGbj);

void androidEscapeGbj::act() { owner()->set_active(false); }
