#include "src/data/local_ui_tx.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_access.h"
#include "engine/core/object.h"
#include "src/data/localStr.h"

BD_REGISTER_COMPONENT(local_ui_tx);

void local_ui_tx::on_create() {
  tx = localStr::getStr(code);
  // The label is whatever component on this object has a "text" member.
  eng::set_member(*owner(), "text", eng::value(tx));
}

void local_ui_tx::visit(eng::field_visitor& v) {
  v("code", code);
  v("tx", tx);
}
