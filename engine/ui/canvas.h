#pragma once
// The root of a UI tree: lays out a reference resolution (720x1280 portrait by default) scaled to the
// screen, and exposes the screen's safe area in canvas units. Everything below it with a ui_rect is
// laid out, drawn over the 3D frame (in hierarchy order, later on top) and hit-tested.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

namespace eng {

// How the reference resolution is scaled to the screen.
enum class canvas_match {
  width,   // the reference width fills the screen's width
  height,  // the reference height fills the screen's height
  expand,  // the whole reference rectangle fits inside the screen (the smaller of the two scales)
  shrink,  // the reference rectangle covers the screen (the larger of the two scales)
};
std::span<const char* const> enum_names(canvas_match);

class canvas : public component {
 public:
  vec2 reference_resolution{720, 1280};  // canvas units of the reference screen
  canvas_match match = canvas_match::expand;
  int sort_order = 0;  // canvases with a higher order draw later (on top)

  // Screen pixels per canvas unit (valid after a layout pass).
  float scale() const { return scale_; }
  // The size of the whole screen in canvas units.
  vec2 size() const { return size_; }
  // The safe area of the screen in canvas units.
  ui_box safe_area() const { return safe_; }
  // Screen pixels -> canvas units.
  vec2 screen_to_canvas(vec2 p) const { return p / scale_; }
  // Recomputes scale and size for a screen of this size, pixels; returns whether they changed.
  bool fit(vec2 screen, const screen_rect& safe_area);

  void on_enable() override;
  void on_disable() override;
  void visit(field_visitor& v) override;

 private:
  float scale_ = 1;
  vec2 size_{720, 1280};
  ui_box safe_{0, 0, 720, 1280};
};

// Stretches its own rectangle over the canvas's safe area (notches, rounded corners, home bar).
class safe_area : public component {
 public:
  void visit(field_visitor& v) override { (void)v; }
};

}  // namespace eng
