#pragma once
// Checks that a sheet makes a fair segment: both ends offer the standard entry band so that the
// segment fits its neighbours plain or mirrored, and a lane two cells wide leads from the near end to
// the far end around the fixed obstacles (jump pads may carry it over gaps).
#include <string>
#include <vector>

#include "tools/segc/sheet.h"

namespace segc {

// Half-width of the entry band at both ends, in cells either side of the centre line.
inline constexpr int entry_half_width = 3;
// Longest gap a jump pad carries the lane over, rows.
inline constexpr int jump_reach = 12;

// Appends "file: what" problems to errors; true when there are none.
bool check_sheet(const sheet& s, std::vector<std::string>& errors);

}  // namespace segc
