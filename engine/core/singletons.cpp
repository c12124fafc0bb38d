/*
 * Maps class names to weakly held live components, with a second table of makers that lookup falls
 * back on when no instance is alive.
 */
#include "engine/core/singletons.h"

#include <map>

namespace eng {

namespace {
std::map<std::string, ref<component>, std::less<>>& table() {
  static std::map<std::string, ref<component>, std::less<>> t;
  return t;
}
std::map<std::string, singleton_maker, std::less<>>& makers() {
  static std::map<std::string, singleton_maker, std::less<>> m;
  return m;
}
}  // namespace

void set_singleton_maker(std::string_view cls, singleton_maker make) { makers()[std::string(cls)] = make; }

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
  if (it != t.end() && it->second) return it->second.get();
  auto m = makers().find(cls);
  // The maker's result is not recorded here: unless set_singleton is called for `cls`, the next
  // lookup runs the maker again.
  return m == makers().end() ? nullptr : m->second();
}

std::vector<std::string> singleton_names() {
  std::vector<std::string> out;
  // Cleared or dead entries keep their key, so they are skipped; makers are not run.
  for (auto& [k, v] : table())
    if (v) out.push_back(k);
  return out;
}

}  // namespace eng
