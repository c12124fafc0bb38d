#pragma once
// The table "stage": its rows, and every row by the text of its code.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "src/data/CSVReader.h"

class stage_manager : public eng::component {
 public:
  static csv_table ar_stage;
  static std::map<std::string, csv_row, std::less<>> dic_skin;  // row by code (the first row of a code wins)

  // Fills ar_stage and dic_skin from a table.
  static void load(const csv_table& table);
  // The text of `column` in the row of `code`, or "" when either is absent.
  static std::string cell(std::string_view code, std::string_view column);

  void on_create() override;
  void visit(eng::field_visitor& v) override;
};
