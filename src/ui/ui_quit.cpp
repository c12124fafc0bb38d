/*
 * Makes the platform's quit request available as an operation called by name.
 */
#include "src/ui/ui_quit.h"

#include "engine/core/component_registry.h"
#include "engine/ui/app_platform.h"

BD_REGISTER_COMPONENT(ui_quit);

void ui_quit::quit() { eng::request_quit(); }

void ui_quit::visit(eng::field_visitor& v) {
  v.op("quit", [this] { quit(); });
}
