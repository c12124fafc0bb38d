#include "src/skins/skin_manager.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(skin_manager);

skin_manager* skin_manager::instance = nullptr;
csv_table skin_manager::ar_skin;

namespace {
bool loaded = false;

const std::string& code_of(const csv_row& r) {
  static const std::string none;
  auto it = r.find("code");
  return it == r.end() ? none : it->second.text();
}
}  // namespace

void skin_manager::load() {
  ar_skin = CSVReader::Read("skin");
  std::erase_if(ar_skin, [](const csv_row& r) { return code_of(r).empty(); });
  loaded = true;
}

const csv_table& skin_manager::catalogue() {
  if (!loaded) load();
  return ar_skin;
}

std::string skin_manager::code(int n) {
  const csv_table& t = catalogue();
  if (n < 0 || std::size_t(n) >= t.size()) return {};
  return code_of(t[std::size_t(n)]);
}

void skin_manager::on_create() {
  instance = this;
  eng::set_singleton("skin_manager", this);
  load();
}

void skin_manager::on_destroy() {
  if (instance == this) instance = nullptr;
}

void skin_manager::visit(eng::field_visitor& v) {
  v.prop("skinCount", [] { return int(catalogue().size()); });
  v.op("code", [](int n) { return code(n); });
}

// Time skins are not in the catalogue's rules yet: nothing to grant.
void skin_manager::rewardTimeSkin() {}
