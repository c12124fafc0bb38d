/*
 * Gives each linked wheel a rotate component when the model starts, turning about x only at
 * wheelSpeed, and can switch the linked lights off; empty entries in either list are skipped.
 */
#include "src/skins/skin.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/camera/rotate.h"

BD_REGISTER_COMPONENT(skin);

void skin::on_start() {
  for (auto& w : ar_wheel) {
    if (!w) continue;
    auto* r = w->add_component<rotate>();
    r->rot = {wheelSpeed, 0, 0};
  }
}

void skin::lightOff() {
  for (auto& l : ar_light)
    if (l) l->set_active(false);
}

void skin::visit(eng::field_visitor& v) {
  v("ef_tail", ef_tail);
  v("boostAuraSize", boostAuraSize);
  v("wheelSpeed", wheelSpeed);
  v("ar_wheel", ar_wheel);
  v("ar_light", ar_light);
  v.op("lightOff", [this] { lightOff(); });
}
