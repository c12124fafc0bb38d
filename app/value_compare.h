#pragma once
// Comparisons of the automation's `expect` and `until`: OP is == != < <= > >=.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace app {

enum class compare_op { eq, ne, lt, le, gt, ge };

// The operator spelled by `s`, or nothing.
std::optional<compare_op> parse_compare_op(std::string_view s);

struct compare_result {
  bool holds = false;
  std::string error;  // set when the values cannot be compared with this operator
};

// Compares an actual value with an expected one. Numbers compare across whole and decimal kinds, with
// a tolerance of 1e-5 relative (at least 1e-5 absolute) when either is a decimal; vectors and colours
// compare element-wise from [x, y, z] lists; enumerations by name (texts) or index (numbers); objects
// by path; null only with null. Ordering needs numbers (enumerations order by index).
compare_result compare_values(const eng::value& actual, compare_op op, const eng::value& expected);

}  // namespace app
