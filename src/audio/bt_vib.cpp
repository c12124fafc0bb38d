/*
 * Keeps no copy of the option: a click flips the value held by util, and on_frame reads it again
 * each frame to choose the picture.
 */
#include "src/audio/bt_vib.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/audio/util.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(bt_vib);

bool bt_vib::option_vib() { return util::option_vib(); }
void bt_vib::set_option_vib(bool on) { util::set_option_vib(on); }

void bt_vib::OnClick() {
  set_option_vib(!option_vib());
  util::Vib(haptic::success);
}

void bt_vib::on_frame() {
  const std::size_t i = option_vib() ? 0 : 1;
  // With fewer than two entries, a state without a picture leaves the image unchanged.
  if (i < ar_sprite.size()) ui_access::set_picture(img.get(), ar_sprite[i]);
}

void bt_vib::visit(eng::field_visitor& v) {
  v("img", img);
  v("ar_sprite", ar_sprite);
  v.prop(
      "option_vib", [] { return option_vib(); }, [](bool b) { set_option_vib(b); });
  v.op("OnClick", [this] { OnClick(); });
}
