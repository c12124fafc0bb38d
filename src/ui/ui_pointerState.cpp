#include "src/ui/ui_pointerState.h"

#include "engine/input/input_system.h"
#include "engine/ui/ui_system.h"

namespace {
ui_pointerState::hit_test& test() {
  static ui_pointerState::hit_test t;
  return t;
}
}  // namespace

bool ui_pointerState::isPointerOnUI() {
  if (!eng::runtime::current()) return false;
  // Only touches are asked about: mouse input never counts as over the UI.
  const eng::ui_system* ui = eng::ui_system::find();
  for (const eng::touch& t : eng::input().touches()) {
    if (test() ? test()(t.finger_id, t.position) : ui && ui->is_pointer_over_ui(t.finger_id)) return true;
  }
  return false;
}

void ui_pointerState::set_hit_test(hit_test t) { test() = std::move(t); }
