#pragma once
// A rectangle of the UI, laid out inside its parent's rectangle. Canvas units are reference pixels of
// the canvas (720x1280 by default), y down, origin at the parent's top left corner.
//
// The anchors are fractions of the parent's rectangle ((0, 0) its top left, (1, 1) its bottom right);
// offset_min moves the top left corner away from anchor_min, offset_max the bottom right corner away
// from anchor_max. With equal anchors the rectangle has the fixed size offset_max - offset_min. The
// object's local position (x, y) shifts the rectangle and everything below it; its local scale (x, y)
// scales the drawing of it and everything below it about the pivot (a fraction of its own size), so
// position and scale tweens of engine/tween move and pulse UI elements.
//
// Every layout pass places every rectangle from its fields, its object's local position and scale and
// its parent's placement; version() tells whether the placement came out different.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/overlay.h"

namespace eng {

class canvas;
class graphic;
class canvas_group;
class layout_group;
class rect_mask;
class pointer_target;

// Where drawing a rectangle's content lands on the screen: screen = origin + scale * canvas point.
struct ui_transform {
  vec2 origin{0};
  vec2 scale{1};
  vec2 apply(vec2 p) const { return origin + scale * p; }
  bool operator==(const ui_transform&) const = default;
};

// A rectangle in canvas units: left, top, width, height.
struct ui_box {
  float x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ui_box&) const = default;
  bool contains(vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};

class ui_rect final : public component {
 public:
  vec2 anchor_min{0.5f, 0.5f};  // fraction of the parent's rectangle, (0, 0) top left
  vec2 anchor_max{0.5f, 0.5f};  // fraction of the parent's rectangle, (1, 1) bottom right
  vec2 offset_min{-50, -50};    // top left corner from anchor_min, canvas units
  vec2 offset_max{50, 50};      // bottom right corner from anchor_max, canvas units
  vec2 pivot{0.5f, 0.5f};       // fraction of the own size that scaling keeps in place

  // Width and height when both anchors are equal (otherwise the extra size beyond the anchors).
  vec2 size() const { return offset_max - offset_min; }
  // Keeps the pivot point in place and gives the rectangle this size, canvas units.
  void set_size(vec2 s);
  // The pivot's place relative to the anchors' pivot point, canvas units.
  vec2 anchored_position() const;
  void set_anchored_position(vec2 p);
  // Anchors and offsets that fill the parent exactly.
  void stretch();
  // Anchors both at a (fractions of the parent), this size and the pivot at a.
  void place(vec2 anchor, vec2 size, vec2 position = vec2(0));

  // The laid-out rectangle in canvas units, before the object's scale (valid after a layout pass).
  const ui_box& box() const { return box_; }
  // The rectangle on the screen, pixels, origin top left (scales included).
  screen_rect screen() const {
    const vec2 a = xf_.apply({box_.x, box_.y});
    const vec2 b = xf_.apply({box_.x + box_.w, box_.y + box_.h});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  // Canvas point -> screen pixels for this rectangle's content.
  const ui_transform& to_screen() const { return xf_; }
  // Bumped whenever this rectangle was placed differently.
  std::uint64_t version() const { return version_; }

  // The ui_rect of an object, or null.
  static ui_rect* of(const object* o);

  void on_enable() override;
  void visit(field_visitor& v) override;

  // --- used by the layout pass ---
  // Places the rectangle inside the parent's (canvas units) and its content on the screen; returns
  // whether its box or transform changed.
  bool layout(const ui_box& parent, const ui_transform& parent_xf);
  // The other UI components of the object, found again only when its component list changes.
  struct ui_parts {
    graphic* g = nullptr;
    canvas_group* group = nullptr;
    layout_group* layout = nullptr;
    bool mask = false;
    bool safe = false;
  };
  const ui_parts& parts() { return parts_count_ == owner()->component_count() ? parts_ : find_parts(); }

 private:
  const ui_parts& find_parts();
  ui_parts parts_;
  std::size_t parts_count_ = std::size_t(-1);
  bool placed_ = false;  // placed since it was last enabled
  ui_box box_;
  ui_transform xf_;
  std::uint64_t version_ = 0;
};

}  // namespace eng
