#pragma once
// Places the active children of its object in a row, a column or a grid (the children's ui_rects
// are given top left anchors and their place), optionally growing its own rectangle to fit them
// (scroll content). Placed again only when its rectangle, its settings or its children change.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class ui_rect;

enum class layout_kind { horizontal, vertical, grid };
std::span<const char* const> enum_names(layout_kind);
enum class grid_constraint { flexible, fixed_columns, fixed_rows };
std::span<const char* const> enum_names(grid_constraint);

class layout_group : public component {
 public:
  layout_kind kind = layout_kind::vertical;
  vec4 padding{0};           // left, top, right, bottom, canvas units
  vec2 spacing{0};           // between children: x for columns, y for rows, canvas units
  vec2 cell_size{100, 100};  // grid cells, canvas units
  grid_constraint constraint = grid_constraint::flexible;
  int constraint_count = 2;     // columns (fixed_columns) or rows (fixed_rows)
  vec2 child_align{0, 0};       // where the block of children sits in the free space: (0, 0) top left
  bool control_width = false;   // rows: children get the width inside the padding
  bool control_height = false;  // columns: children get the height inside the padding
  bool fit_width = false;       // the own rectangle grows or shrinks to the children's width
  bool fit_height = false;      // ... and height

  // Size of the children with padding and spacing, canvas units (valid after a layout pass).
  vec2 content_size() const { return content_; }

  void visit(field_visitor& v) override;

  // --- used by the layout pass ---
  // Sets the own rectangle's size when it fits its content (before the rectangle is placed).
  void fit_own_size(ui_rect& self);
  // Places the children inside the own rectangle.
  void arrange(ui_rect& self);

 private:
  void measure(std::vector<ui_rect*>& kids);
  vec2 content_{0};
};

}  // namespace eng
