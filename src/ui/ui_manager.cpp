/*
 * Calls that take a panel path end in getGbj, which chooses the root and logs a miss, while
 * resolve does the walk over child names. The actions then work on the object found and skip a
 * null one. Nothing is cached, so a panel replaced under the same name is found on the next call.
 */
#include "src/ui/ui_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(ui_manager);

ui_manager* ui_manager::instance = nullptr;
eng::ref<eng::object> ui_manager::box_ui;

void ui_manager::on_create() {
  instance = this;
  box_ui.reset(owner());
  eng::set_singleton("ui_manager", this);
}

void ui_manager::on_destroy() {
  // Only the current holder clears the two statics, so a successor's registration survives the end
  // of the old one.
  if (instance == this) {
    instance = nullptr;
    box_ui.reset();
  }
}

// For "game/gameOver" the first slash is at 4, giving the name "game" and a new start of 5; no
// further slash is found, so "gameOver" is the last name. A missing child makes o null, which ends
// the walk with null.
eng::object* ui_manager::resolve(eng::object* root, const std::string& path) {
  eng::object* o = root;
  std::size_t start = 0;
  while (o) {
    const std::size_t slash = path.find('/', start);
    const std::string_view name =
        std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    o = o->find_child(name);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return o;
}

eng::object* ui_manager::getGbj(const std::string& path) const {
  // Until box_ui is set, the lookup starts from this component's own object.
  eng::object* root = box_ui ? box_ui.get() : owner();
  eng::object* o = resolve(root, path);
  if (!o) eng::log("ui_manager", "no panel at '", path, "'");
  return o;
}

void ui_manager::open(const std::string& path) { control(path, true); }
void ui_manager::close(const std::string& path) { control(path, false); }

void ui_manager::control(const std::string& path, bool bl_active) {
  // Opening a panel below an inactive parent sets its flag, yet isOpen still answers false.
  if (eng::object* o = getGbj(path)) o->set_active(bl_active);
}

void ui_manager::control_sendMessage(const std::string& path, const std::string& func) {
  if (eng::object* o = getGbj(path)) o->send_message(func);
}

void ui_manager::control_Broadcast(const std::string& path, const std::string& func) {
  if (eng::object* o = getGbj(path)) o->broadcast_message(func);
}

bool ui_manager::isOpen(const std::string& path) const {
  eng::object* o = getGbj(path);
  return o && o->active_in_hierarchy();
}

void ui_manager::visit(eng::field_visitor& v) {
  v.op("open", [this](std::string p) { open(p); });
  v.op("close", [this](std::string p) { close(p); });
  v.op("control", [this](std::string p, bool a) { control(p, a); });
  v.op("control_sendMessage", [this](std::string p, std::string f) { control_sendMessage(p, f); });
  v.op("control_Broadcast", [this](std::string p, std::string f) { control_Broadcast(p, f); });
  v.op("isOpen", [this](std::string p) { return isOpen(p); });
  v.op("is_open", [this](std::string p) { return isOpen(p); });
  v.op("getGbj", [this](std::string p) { return eng::object_value(getGbj(p)); });
}
