#pragma once
// One cell of a data table: a 32-bit integer, an exact decimal or a text, with the text form that
// every consumer reads it through.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/device_locale.h"
#include "src/data/decimal.h"

class csv_cell {
 public:
  enum class kind { integer, decimal_number, text };

  // The empty text.
  csv_cell() = default;
  static csv_cell of_int(std::int32_t v);
  // A decimal whose text form uses the decimal separator of `fmt`.
  static csv_cell of_decimal(const decimal& d, const eng::number_format& fmt);
  static csv_cell of_text(std::string s);
  // Types a cleaned cell text: an integer (white space around, optional leading "+" or "-", decimal
  // digits, within the 32-bit range), else a decimal in `fmt` (decimal::parse), else the text.
  static csv_cell typed(std::string s, const eng::number_format& fmt);

  kind type() const { return kind_; }
  bool is_int() const { return kind_ == kind::integer; }
  bool is_decimal() const { return kind_ == kind::decimal_number; }
  bool is_text() const { return kind_ == kind::text; }
  // The integer; 0 for other kinds.
  std::int32_t int_value() const { return int_; }
  // The decimal; zero for other kinds.
  const decimal& decimal_value() const { return decimal_; }
  // Text form: an integer's canonical digits ("-12", never "+" or leading zeros), a decimal's digits
  // with its decimals as written and no group separators, or the text itself.
  const std::string& text() const { return text_; }

  bool operator==(const csv_cell&) const = default;

 private:
  kind kind_ = kind::text;
  std::int32_t int_ = 0;
  decimal decimal_;
  std::string text_;
};

// Reads a 32-bit signed integer in the cell form above (no group separators, no decimals).
bool parse_cell_int(std::string_view s, std::int32_t& out);
