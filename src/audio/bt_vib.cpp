#include "src/audio/bt_vib.h"

#include "engine/core/component_registry.h"
#include "src/audio/util.h"

BD_REGISTER_COMPONENT(bt_vib);

bool bt_vib::option_vib() { return util::option_vib(); }
void bt_vib::set_option_vib(bool on) { util::set_option_vib(on); }

void bt_vib::OnClick() {
  set_option_vib(!option_vib());
  util::Vib(haptic::success);
}

void bt_vib::visit(eng::field_visitor& v) {
  v.prop("option_vib", [] { return option_vib(); }, [](bool b) { set_option_vib(b); });
  v.op("OnClick", [this] { OnClick(); });
}
