#include "src/ui/ui_stageBar.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(ui_stageBar);

ui_stageBar* ui_stageBar::instance = nullptr;

void ui_stageBar::on_create() {
  instance = this;
  eng::set_singleton("ui_stageBar", this);
}

void ui_stageBar::on_destroy() {
  if (instance == this) instance = nullptr;
}

void ui_stageBar::setup(int stage) { shownStage = stage; }

void ui_stageBar::visit(eng::field_visitor& v) {
  v("shownStage", shownStage);
  v.op("setup", [this](int s) { setup(s); });
}
