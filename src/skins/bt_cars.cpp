/*
 * Switches the button's notice on or off from skin_manager's answer. The first enabling is skipped
 * and replaced by a check one frame after start, because the answer depends on the time skin that
 * skin_manager picks in its own on_start.
 */
#include "src/skins/bt_cars.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/singletons.h"
#include "src/skins/skin_manager.h"

BD_REGISTER_COMPONENT(bt_cars);

bt_cars* bt_cars::instance = nullptr;

namespace {
eng::routine check_next_frame(bt_cars* b) {
  co_await eng::next_frame();
  b->check();
}
}  // namespace

void bt_cars::check() {
  // Without a skin manager the notice is switched off rather than left as it was.
  if (gbj_notice) gbj_notice->set_active(skin_manager::instance && skin_manager::instance->canUnlockSkin());
}

void bt_cars::on_create() {
  instance = this;
  eng::set_singleton("bt_cars", this);
  if (gbj_notice) gbj_notice->set_active(false);
}

void bt_cars::on_enable() {
  if (first) {
    first = false;
    return;
  }
  check();
}

void bt_cars::on_start() { start_routine(check_next_frame(this)); }

void bt_cars::on_destroy() {
  if (instance == this) instance = nullptr;
}

void bt_cars::visit(eng::field_visitor& v) {
  v("gbj_notice", gbj_notice);
  v("first", first);
  v.op("check", [this] { check(); });
}
