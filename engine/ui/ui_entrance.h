#pragma once
// A quick entrance each time the element is shown: it grows from from_scale, slides in from
// from_offset (canvas units) and, with a canvas group on the same object, fades in. Scale and slide
// are tweens of engine/tween on the object's local scale and position; the fade runs on real time.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/easing.h"

namespace eng {

class ui_entrance : public component {
 public:
  float from_scale = 0.85f;  // scale at the start (1: none)
  vec2 from_offset{0};       // start offset from the resting place, canvas units
  bool fade = true;          // fade a canvas group on the same object in from 0
  float seconds = 0.25f;     // length of the entrance
  ease curve = ease::out_back;

  // Plays the entrance again from the start.
  void play();

  void on_enable() override;
  void visit(field_visitor& v) override;

 private:
  vec3 rest_{0};
  bool rest_known_ = false;
};

// Fades a canvas group's alpha to `to` over `seconds` of real time (0 or less: at once).
class canvas_group;
void fade(canvas_group& g, float to, float seconds);

}  // namespace eng
