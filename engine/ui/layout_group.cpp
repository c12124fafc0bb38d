/*
 * Works out where the children of a container go and, on request, how large the container must be.
 * A layout pass calls fit_own_size first, which may resize the container, and then arrange, which
 * places the children inside the resulting box. Both collect the children afresh and share the
 * same arithmetic: measure for rows and columns, grid_shape for grids. The content_ member holds
 * the last measured size including padding, which arrange also uses to align the block.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/ui_rect.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(layout_group, "layout_group", layout_group);

std::span<const char* const> enum_names(layout_kind) {
  static const char* const n[] = {"horizontal", "vertical", "grid"};
  return n;
}

std::span<const char* const> enum_names(grid_constraint) {
  static const char* const n[] = {"flexible", "fixed_columns", "fixed_rows"};
  return n;
}

namespace {

// Inactive children and those without a ui_rect take no slot, so the others close up; child order
// is placement order.
void active_kids(const object* o, std::vector<ui_rect*>& out) {
  out.clear();
  for (std::size_t i = 0; i < o->child_count(); ++i) {
    object* c = o->child(i);
    if (!c->active_self()) continue;
    if (ui_rect* r = ui_rect::of(c)) out.push_back(r);
  }
}

// Columns and rows of a grid of n cells inside an inner width and height.
void grid_shape(const layout_group& g, std::size_t n, float inner_w, float inner_h, int& cols, int& rows) {
  // The other dimension is a division rounded up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows,
  // and no cells give 0. The given count is raised to at least 1, as it is the divisor.
  const int count = int(n);
  if (g.constraint == grid_constraint::fixed_columns) {
    cols = std::max(1, g.constraint_count);
    rows = (count + cols - 1) / cols;
  } else if (g.constraint == grid_constraint::fixed_rows) {
    rows = std::max(1, g.constraint_count);
    cols = (count + rows - 1) / rows;
  } else {
    // Columns have one gap fewer than cells, so adding one spacing to the width makes the division
    // exact: 430 wide with cells of 100 and spacing 10 is 440 / 110 = 4. At least one column
    // remains when the width is too small, and the divisor cannot reach zero.
    cols = std::max(1, int(std::floor((inner_w + g.spacing.x) / std::max(1.0f, g.cell_size.x + g.spacing.x))));
    rows = (count + cols - 1) / cols;
  }
  (void)inner_h;
}

}  // namespace

void layout_group::measure(std::vector<ui_rect*>& kids) {
  const float pw = padding.x + padding.z, ph = padding.y + padding.w;
  vec2 c{pw, ph};
  const float n = float(kids.size());
  if (kind == layout_kind::grid) {
    c = vec2(0);  // needs the own width; done in arrange
  } else if (kind == layout_kind::horizontal) {
    float w = 0, h = 0;
    for (ui_rect* k : kids) w += k->size().x, h = std::max(h, k->size().y);
    // Three children 50 wide with spacing 10 and padding 5 + 5 need 10 + 150 + 20 = 180. The max
    // stops an empty group from subtracting a gap.
    c = {pw + w + spacing.x * std::max(0.0f, n - 1), ph + h};
  } else {
    float w = 0, h = 0;
    for (ui_rect* k : kids) h += k->size().y, w = std::max(w, k->size().x);
    c = {pw + w, ph + h + spacing.y * std::max(0.0f, n - 1)};
  }
  content_ = c;
}

void layout_group::fit_own_size(ui_rect& self) {
  if (!fit_width && !fit_height) return;
  std::vector<ui_rect*> kids;
  active_kids(owner(), kids);
  vec2 c;
  if (kind == layout_kind::grid) {
    int cols = 1, rows = 1;
    // The width the rectangle has now decides the wrapping, even when fit_width then changes it: a
    // flexible grid 450 wide without padding, with cells of 100 and spacing 10, holds 4 columns
    // and is fitted to 430, which again holds 4.
    const float inner_w = self.box().w - padding.x - padding.z;
    grid_shape(*this, kids.size(), inner_w, 0, cols, rows);
    c = {padding.x + padding.z + cols * cell_size.x + std::max(0, cols - 1) * spacing.x,
         padding.y + padding.w + rows * cell_size.y + std::max(0, rows - 1) * spacing.y};
  } else {
    measure(kids);
    c = content_;
  }
  // Starting from the present size leaves an axis without its fit flag untouched.
  vec2 s = self.size();
  if (fit_width) s.x = c.x;
  if (fit_height) s.y = c.y;
  if (s != self.size()) self.set_size(s);
}

void layout_group::arrange(ui_rect& self) {
  std::vector<ui_rect*> kids;
  active_kids(owner(), kids);
  const ui_box& b = self.box();
  const float inner_w = b.w - padding.x - padding.z, inner_h = b.h - padding.y - padding.w;
  auto put = [](ui_rect* k, vec2 pos, vec2 size) {
    // Top left anchors: the child's top left corner at pos inside the parent.
    const vec2 amin{0, 0};
    // Values are written only when they differ, so placing a settled layout again changes nothing
    // on the children.
    if (k->anchor_min != amin || k->anchor_max != amin) k->anchor_min = k->anchor_max = amin;
    // With both anchors at the parent's top left, the offsets are simply the two corners: position
    // 20 and size 50 give 20 and 70.
    const vec2 omin = pos, omax = pos + size;
    if (k->offset_min != omin) k->offset_min = omin;
    if (k->offset_max != omax) k->offset_max = omax;
  };
  if (kind == layout_kind::grid) {
    int cols = 1, rows = 1;
    grid_shape(*this, kids.size(), inner_w, inner_h, cols, rows);
    const vec2 block{cols * cell_size.x + std::max(0, cols - 1) * spacing.x,
                     rows * cell_size.y + std::max(0, rows - 1) * spacing.y};
    // Alignment shares out the free space: 430 inside and a block of 320 leave 110, so an align of
    // 0.5 starts 55 after the padding. A block larger than the space makes this negative and
    // sticks out on both sides at 0.5.
    const vec2 start{padding.x + (inner_w - block.x) * child_align.x, padding.y + (inner_h - block.y) * child_align.y};
    content_ = block + vec2(padding.x + padding.z, padding.y + padding.w);
    for (std::size_t i = 0; i < kids.size(); ++i) {
      // Fixed rows fill downwards first, the other modes across: with 2 rows index 3 lands in
      // column 1, row 1; with 3 columns index 4 does.
      const int col = constraint == grid_constraint::fixed_rows ? int(i) / rows : int(i) % cols;
      const int row = constraint == grid_constraint::fixed_rows ? int(i) % rows : int(i) / cols;
      put(kids[i], start + vec2(col * (cell_size.x + spacing.x), row * (cell_size.y + spacing.y)), cell_size);
    }
    return;
  }
  measure(kids);
  const bool row = kind == layout_kind::horizontal;
  const vec2 block = content_ - vec2(padding.x + padding.z, padding.y + padding.w);
  // Position along the main axis, where the block is aligned as a whole; across it, the loop
  // aligns each child by its own size.
  float along = row ? padding.x + (inner_w - block.x) * child_align.x : padding.y + (inner_h - block.y) * child_align.y;
  for (ui_rect* k : kids) {
    vec2 s = k->size();
    // Only the size across the main axis is replaced, so the total that measure found along it
    // still matches the steps taken here.
    if (row && control_height) s.y = inner_h;
    if (!row && control_width) s.x = inner_w;
    vec2 pos;
    if (row)
      pos = {along, padding.y + (inner_h - s.y) * child_align.y};
    else
      pos = {padding.x + (inner_w - s.x) * child_align.x, along};
    put(k, pos, s);
    along += (row ? s.x + spacing.x : s.y + spacing.y);
  }
}

void layout_group::visit(field_visitor& v) {
  v("kind", kind);
  v("padding", padding);
  v("spacing", spacing);
  v("cell_size", cell_size);
  v("constraint", constraint);
  v("constraint_count", constraint_count);
  v("child_align", child_align);
  v("control_width", control_width);
  v("control_height", control_height);
  v("fit_width", fit_width);
  v("fit_height", fit_height);
  // Given a getter only, since the value is a result of the layout.
  v.prop("content_size", [this] { return vec3(content_, 0); });
}

}  // namespace eng
