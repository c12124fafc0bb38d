#pragma once
// A scrolling viewport: its own rectangle shows (and clips to) part of a content rectangle that a
// drag moves, horizontally or vertically, with inertia after release and elastic edges that pull the
// content back into place. The content is a child rectangle hanging from the viewport's top left
// (its anchors and pivot are put there, and it is scrolled to its start, when the view is created).
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_target.h"
#include "engine/ui/ui_rect.h"

namespace eng {

class scroll_view : public component, public drag_target {
 public:
  ref<ui_rect> content;              // the moving rectangle (a child of this object)
  bool horizontal = false;           // drags move the content along x
  bool vertical = true;              // drags move the content along y
  bool inertia = true;               // keeps moving after release
  float deceleration_rate = 0.135f;  // share of the speed left after one second of coasting
  bool elastic = true;               // may be dragged past its edges and springs back
  float elasticity = 0.1f;           // seconds the spring back takes, about

  // The content's offset from the viewport's top left, canvas units (0 or negative when scrolled).
  vec2 content_position() const;
  void set_content_position(vec2 p);
  // 0..1 along each scrolling axis (0: start, 1: end).
  vec2 normalized_position() const;
  void set_normalized_position(vec2 p);
  // Speed of the content, canvas units per second.
  vec2 velocity() const { return velocity_; }
  // Whether a drag is going on.
  bool dragging() const { return dragging_; }
  // The content's rectangle in canvas units relative to the viewport's top left.
  ui_box content_box() const;

  bool begin_drag(const pointer_event& e) override;
  void drag(const pointer_event& e) override;
  void end_drag(const pointer_event& e, vec2 velocity) override;

  void on_create() override;
  void on_frame() override;
  void visit(field_visitor& v) override;

 private:
  // How far the content lies outside its allowed range on each axis (0 inside).
  vec2 overshoot(vec2 pos) const;
  vec2 velocity_{0};
  vec2 spring_speed_{0};
  vec2 drag_start_content_{0};
  vec2 drag_start_pointer_{0};
  bool dragging_ = false;
};

}  // namespace eng
