/*
 * Turns anchors, offsets and pivot, together with the object's local position and scale, into a
 * box in canvas units and a transform to the screen. The setters only edit the fields; box,
 * transform and version follow in layout(). That call takes the parent's finished placement, so
 * parents have to be laid out before their children.
 */
#include "engine/ui/ui_rect.h"

#include <cstring>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(ui_rect, "ui_rect", ui_rect);

namespace {
// One counter serves all rectangles, so two of them never share a version from here; 0 is left for
// a rectangle not placed yet.
std::uint64_t next_version() {
  static std::uint64_t v = 0;
  return ++v;
}
}  // namespace

// With offsets -50 and 50, pivot 0.5 and a new size of 200, p is 0 and the offsets become -100 and
// 100. With pivot 0, p is -50 and they become -50 and 150.
void ui_rect::set_size(vec2 s) {
  const vec2 p = offset_min + (offset_max - offset_min) * pivot;  // pivot point relative to the anchors
  offset_min = p - s * pivot;
  offset_max = offset_min + s;
}

vec2 ui_rect::anchored_position() const { return offset_min + (offset_max - offset_min) * pivot; }

void ui_rect::set_anchored_position(vec2 p) {
  const vec2 d = p - anchored_position();
  offset_min += d;
  offset_max += d;
}

void ui_rect::stretch() {
  anchor_min = vec2(0);
  anchor_max = vec2(1);
  offset_min = offset_max = vec2(0);
}

// The pivot moves to the anchor as well. Anchor (1, 1), size (100, 40) and position (-10, -10)
// give offsets (-110, -50) and (-10, -10): a rectangle 10 units in from the parent's bottom right
// corner.
void ui_rect::place(vec2 anchor, vec2 s, vec2 position) {
  anchor_min = anchor_max = anchor;
  pivot = anchor;
  offset_min = position - s * anchor;
  offset_max = offset_min + s;
}

ui_rect* ui_rect::of(const object* o) { return o ? o->get_component<ui_rect>() : nullptr; }

// The first graphic, group and layout found are kept whether enabled or not, so users of the
// result check enabled() themselves. The count stored here is what parts() compares against to
// decide on a new search.
const ui_rect::ui_parts& ui_rect::find_parts() {
  const object* o = owner();
  parts_ = {};
  parts_count_ = o->component_count();
  for (std::size_t i = 0; i < o->component_count(); ++i) {
    component* c = o->component_at(i);
    if (c == this) continue;
    if (!parts_.g) parts_.g = dynamic_cast<graphic*>(c);
    if (!parts_.group) parts_.group = dynamic_cast<canvas_group*>(c);
    if (!parts_.layout) parts_.layout = dynamic_cast<layout_group*>(c);
    parts_.mask = parts_.mask || dynamic_cast<rect_mask*>(c) != nullptr;
    parts_.safe = parts_.safe || dynamic_cast<safe_area*>(c) != nullptr;
  }
  return parts_;
}

// Makes the next layout() report a change and take a new version even if the placement comes out
// the same.
void ui_rect::on_enable() { placed_ = false; }

bool ui_rect::layout(const ui_box& parent, const ui_transform& parent_xf) {
  const vec3 lp = owner()->local_position(), ls = owner()->local_scale();
  const float x0 = parent.x + anchor_min.x * parent.w + offset_min.x + lp.x;
  const float y0 = parent.y + anchor_min.y * parent.h + offset_min.y + lp.y;
  const float x1 = parent.x + anchor_max.x * parent.w + offset_max.x + lp.x;
  const float y1 = parent.y + anchor_max.y * parent.h + offset_max.y + lp.y;
  const ui_box box{x0, y0, x1 - x0, y1 - y0};
  // Scaling about the pivot: screen = parent(pv + s * (p - pv)).
  const vec2 pv{x0 + pivot.x * box.w, y0 + pivot.y * box.h};
  const vec2 s{ls.x, ls.y};
  // The origin is chosen so that the pivot doesn't move. With parent origin 0 and scale 1, pv 100
  // and s 0.5 it is 50, and canvas point 100 still lands on 50 + 0.5 * 100 = 100.
  const ui_transform xf{parent_xf.origin + parent_xf.scale * pv * (vec2(1) - s), parent_xf.scale * s};
  // Bit for bit, so that a sign of zero or a NaN counts as a change as well.
  const bool changed = !placed_ || std::memcmp(&box, &box_, sizeof box) != 0 || std::memcmp(&xf, &xf_, sizeof xf) != 0;
  box_ = box;
  xf_ = xf;
  if (!changed) return false;
  placed_ = true;
  version_ = next_version();
  return true;
}

void ui_rect::visit(field_visitor& v) {
  v("anchor_min", anchor_min);
  v("anchor_max", anchor_max);
  v("offset_min", offset_min);
  v("offset_max", offset_max);
  v("pivot", pivot);
  v.prop(
      "size", [this] { return vec3(size(), 0); },
      [this](vec3 s) {
        set_size({s.x, s.y});
      });
  v.prop(
      "anchored_position", [this] { return vec3(anchored_position(), 0); },
      [this](vec3 p) {
        set_anchored_position({p.x, p.y});
      });
  // Has no setter, and reports the placement from the last layout pass.
  v.prop("screen_rect", [this] {
    const screen_rect r = screen();
    return value(std::vector<value>{value(double(r.x)), value(double(r.y)), value(double(r.w)), value(double(r.h))});
  });
  v.op("stretch", [this] { stretch(); });
}

}  // namespace eng
