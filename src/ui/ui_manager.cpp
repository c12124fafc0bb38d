#include "src/ui/ui_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(ui_manager);

ui_manager* ui_manager::instance = nullptr;

void ui_manager::on_create() {
  instance = this;
  eng::set_singleton("ui_manager", this);
}

void ui_manager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void ui_manager::open(const std::string& path) {
  open_.insert(path);
  if (eng::object* panel = owner()->find(path); panel && panel != owner()) panel->set_active(true);
}

void ui_manager::close(const std::string& path) {
  open_.erase(path);
  if (eng::object* panel = owner()->find(path); panel && panel != owner()) panel->set_active(false);
}

void ui_manager::visit(eng::field_visitor& v) {
  v.op("open", [this](std::string p) { open(p); });
  v.op("close", [this](std::string p) { close(p); });
  v.op("is_open", [this](std::string p) { return is_open(p); });
}
