/*
 * Keeps a process-wide table that owns one detached object per name, each wrapping a describing
 * component.
 */
#include "engine/core/shared_objects.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, std::unique_ptr<object>, std::less<>>& table() {
  static std::map<std::string, std::unique_ptr<object>, std::less<>> t;
  return t;
}
}  // namespace

void register_shared_object(std::string name, std::unique_ptr<component> describer) {
  auto o = std::make_unique<object>("@" + name);
  o->add_component(std::move(describer));
  // Keys carry no "@". Reusing a name destroys the earlier object, so pointers already found for
  // it become invalid.
  table()[std::move(name)] = std::move(o);
}

object* find_shared_object(std::string_view name) {
  auto& t = table();
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second.get();
}

std::vector<std::string> shared_object_names() {
  std::vector<std::string> out;
  for (auto& [k, v] : table()) out.push_back(k);
  return out;
}

}  // namespace eng
