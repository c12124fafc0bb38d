/*
 * Reads the stored camera mode anew every frame and rewrites the label, so a change made elsewhere
 * shows without a notification; cam_mode_default stands in for an absent value.
 */
#include "src/ui/bt_camMode.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/prefs/pref_store.h"
#include "src/data/pref_keys.h"
#include "src/ui/screen_rules.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(bt_camMode);

void bt_camMode::on_frame() {
  ui_access::set_text(
      tx.get(), screen_rules::cam_mode_text(eng::prefs().get_int(pref_keys::cam_mode, pref_keys::cam_mode_default)));
}

void bt_camMode::visit(eng::field_visitor& v) { v("tx", tx); }
