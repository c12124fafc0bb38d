#include "src/ui/ui_pointerState.h"

#include "engine/input/input_system.h"

namespace {
ui_pointerState::hit_test& test() {
  static ui_pointerState::hit_test t;
  return t;
}
}  // namespace

bool ui_pointerState::isPointerOnUI() {
  if (!test() || !eng::runtime::current()) return false;
  for (const eng::touch& t : eng::input().touches())
    if (test()(t.finger_id, t.position)) return true;
  return false;
}

void ui_pointerState::set_hit_test(hit_test t) { test() = std::move(t); }
