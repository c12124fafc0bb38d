/*
 * Writes the version once, at start; with neither tx nor a text component on the owner, nothing is
 * written.
 */
#include "src/ui/tx_version.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/app_platform.h"

BD_REGISTER_COMPONENT(tx_version);

void tx_version::on_start() {
  eng::ui_text* t = tx ? tx.get() : owner()->get_component<eng::ui_text>();
  if (t) t->set_text("ver." + eng::app_version());
}

void tx_version::visit(eng::field_visitor& v) { v("tx", tx); }
