#pragma once
// Typed tuning values by code, from the table "value" (columns code, type, value; types i f d s b l).
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "src/data/CSVReader.h"
#include "src/data/decimal.h"

class value_manager : public eng::component {
 public:
  static value_manager* instance;
  static csv_table ar;
  static std::map<std::string, std::int32_t, std::less<>> dic_int;
  static std::map<std::string, float, std::less<>> dic_float;
  static std::map<std::string, decimal, std::less<>> dic_decimal;
  static std::map<std::string, std::string, std::less<>> dic_string;
  static std::map<std::string, bool, std::less<>> dic_bool;
  static std::map<std::string, std::int64_t, std::less<>> dic_long;

  static std::int32_t getInt(std::string_view code);     // 0 when absent
  static float getFloat(std::string_view code);          // 0 when absent
  static decimal getDecimal(std::string_view code);      // 0 when absent
  static std::string getStr(std::string_view code);      // "" when absent
  static bool getBool(std::string_view code);            // false when absent
  static std::int64_t getLong(std::string_view code);    // 1 when absent

  // Fills the maps from a table (rows with an absent or empty code, type or value are skipped; a value
  // that does not parse for its type, or a second row of the same code and type, is skipped with a
  // log line, the first row kept).
  static void load(const csv_table& table);

  void on_create() override;
  void visit(eng::field_visitor& v) override;
};
