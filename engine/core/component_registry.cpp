/*
 * Keeps the process-wide list of component types and searches it in order by name or by C++ type;
 * the first registration of a name wins.
 */
#include "engine/core/component_registry.h"

#include "engine/core/log.h"

namespace eng {

component_registry& component_registry::get() {
  // Built on first use, so static registration objects in other .cpp files can call it in whatever
  // order they run.
  static component_registry r;
  return r;
}

void component_registry::add(component_type t) {
  if (find(t.name)) {
    log("registry", "component type registered twice: ", t.name);
    return;
  }
  // Held by pointer, so addresses returned by find stay valid while the list grows.
  types_.push_back(std::make_unique<component_type>(std::move(t)));
}

const component_type* component_registry::find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const component_type* component_registry::find(std::type_index ti) const {
  for (auto& t : types_)
    if (t->type == ti) return t.get();
  return nullptr;
}

std::vector<std::string> component_registry::names() const {
  std::vector<std::string> out;
  for (auto& t : types_) out.push_back(t->name);
  return out;
}

}  // namespace eng
