/*
 * Keeps the rows of a table as read and indexes them by code, so that cell() finds one text
 * without a scan; load() replaces both together.
 */
#include "src/data/stage_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(stage_manager);

csv_table stage_manager::ar_stage;
std::map<std::string, csv_row, std::less<>> stage_manager::dic_skin;

void stage_manager::load(const csv_table& table) {
  ar_stage = table;
  dic_skin.clear();
  for (const csv_row& row : table) {
    auto code = row.find("code");
    const std::string key = code == row.end() ? std::string() : code->second.text();
    // emplace leaves an existing entry alone, so the first row of a code stays. Rows without a
    // code share the key "", and repeats of that key are dropped with no log line.
    if (!dic_skin.emplace(key, row).second && !key.empty()) eng::log("stage", "second row for code '", key, "' ignored");
  }
}

std::string stage_manager::cell(std::string_view code, std::string_view column) {
  auto r = dic_skin.find(code);
  if (r == dic_skin.end()) return {};
  auto c = r->second.find(column);
  return c == r->second.end() ? std::string() : c->second.text();
}

void stage_manager::on_create() {
  eng::set_singleton("stage_manager", this);
  load(CSVReader::Read("stage"));
}

void stage_manager::visit(eng::field_visitor& v) {
  v.op("cell", [](std::string code, std::string column) { return cell(code, column); });
  v.prop("count", [] { return int(ar_stage.size()); });
}
