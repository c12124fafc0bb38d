/*
 * The entries are built once, in on_create, and kept in ar_bt_stage; every enable then only
 * re-evaluates them through check().
 */
#include "src/ui/ui_mode.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "src/game/game.h"
#include "src/ui/bt_mode_rankGame.h"
#include "src/ui/ui_main.h"

BD_REGISTER_COMPONENT(ui_mode);

void ui_mode::on_create() {
  eng::object* box = box_bt_stage.get();
  if (!box || !pre_bt_stage) {
    eng::log("ui", "ui_mode: no entry template or container; no time-attack entries");
    return;
  }
  // Whatever the container holds are layout placeholders.
  for (std::size_t i = 0; i < box->child_count(); ++i) eng::rt().destroy(box->child(i));
  // The bound lets i reach maxStage() + 1: with a maxStage() of 49, i runs to 50 and the entries
  // are 10, 20, 30, 40 and 50.
  for (int i = 1; i - 1 <= game::maxStage(); ++i) {
    if (i % 10 != 0) continue;
    eng::object* o = eng::rt().instantiate(*pre_bt_stage.proto, box);
    o->set_name("stage_" + std::to_string(i));  // a path of its own for each entry ("box/stage_20")
    // Integer division gives the row: stage 10 is row 0 at y 0, stage 20 is row 1 at y -120 with
    // the default spacing.
    o->set_local_position({0, -spacing * float((i - 1) / 10), 0});
    bt_mode_rankGame* e = o->get_component<bt_mode_rankGame>();
    if (!e) {
      eng::log("ui", "ui_mode: the entry template carries no bt_mode_rankGame");
      continue;
    }
    e->set_n(i);
    ar_bt_stage.emplace_back(e);
  }
}

void ui_mode::on_enable() { check(); }

void ui_mode::on_disable() {
  // Brings the menu's time-attack objects in line with the current stage at once, without waiting
  // for its next frame.
  if (ui_main::instance) ui_main::instance->check();
}

void ui_mode::check() {
  for (auto& e : ar_bt_stage)
    if (e) e->check();
}

void ui_mode::visit(eng::field_visitor& v) {
  v("pre_bt_stage", pre_bt_stage);
  v("box_bt_stage", box_bt_stage);
  v("spacing", spacing);
  v.prop("entries", [this] { return int(ar_bt_stage.size()); });
  v.op("check", [this] { check(); });
}
