/*
 * Polls the sound option and uses it as an index into the picture list.
 */
#include "src/ui/bt_sound.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/audio/sound_manager.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(bt_sound);

void bt_sound::on_frame() {
  const std::size_t i = sound_manager::option_sound() ? 0 : 1;
  // With one picture listed, index 1 is skipped and the image stays unchanged.
  if (i < ar_sprite.size()) ui_access::set_picture(img.get(), ar_sprite[i]);
}

void bt_sound::visit(eng::field_visitor& v) {
  v("img", img);
  v("ar_sprite", ar_sprite);
}
