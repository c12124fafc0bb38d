#pragma once
// The base of UI elements that draw something (image, text): a colour, whether the element takes
// pointers (blocks them from the game and lets the event system hit it), and its drawing.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

class draw2d;
class ui_rect;

// What drawing one element needs beyond its rectangle.
struct paint_context {
  draw2d& d;
  float alpha = 1;         // product of the canvas groups above, 0..1
  float canvas_scale = 1;  // screen pixels per canvas unit of the canvas
};

class graphic : public component {
 public:
  color tint{1, 1, 1, 1};        // the element's colour ("color" in templates)
  bool raycast_target = true;    // takes pointers: hit tests stop here and the game does not see them
  color state_tint{1, 1, 1, 1};  // set by a button for its states (not a field); multiplies tint

  // The colour drawn: tint times state_tint, alpha times `alpha`.
  color final_color(float alpha) const;
  // Adds this element's quads for its rectangle r.
  virtual void paint(const paint_context& c, const ui_rect& r) = 0;

 protected:
  // Describes color and raycast_target (called by the subclasses' visit).
  void visit_graphic(field_visitor& v);
};

}  // namespace eng
