#include "src/skins/ui_cars.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(ui_cars);

ui_cars* ui_cars::instance = nullptr;

void ui_cars::checkAllSkinList() {}

void ui_cars::on_create() {
  instance = this;
  eng::set_singleton("ui_cars", this);
}

void ui_cars::on_destroy() {
  if (instance == this) instance = nullptr;
}

void ui_cars::visit(eng::field_visitor& v) { v.op("checkAllSkinList", [this] { checkAllSkinList(); }); }
