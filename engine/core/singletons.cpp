#include "engine/core/singletons.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, ref<component>, std::less<>>& table() {
  static std::map<std::string, ref<component>, std::less<>> t;
  return t;
}
}  // namespace

void set_singleton(std::string_view cls, component* c) {
  auto& t = table();
  auto it = t.find(cls);
  if (it == t.end()) {
    t.emplace(std::string(cls), ref<component>(c));
  } else {
    it->second.reset(c);
  }
}

component* find_singleton(std::string_view cls) {
  auto& t = table();
  auto it = t.find(cls);
  return it == t.end() ? nullptr : it->second.get();
}

std::vector<std::string> singleton_names() {
  std::vector<std::string> out;
  for (auto& [k, v] : table())
    if (v) out.push_back(k);
  return out;
}

}  // namespace eng
