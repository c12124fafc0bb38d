#pragma once
// Writes a sheet as a segment template (the JSON object tree the game loads as "map/<g>.<k>").
#include <string>

#include "tools/segc/sheet.h"

namespace segc {

// The template text of a sheet; `name` becomes the root object's name.
std::string emit_segment(const sheet& s, const std::string& name);

}  // namespace segc
