/*
 * Combines a graphic's own colour with its button state colour and exposes the fields that
 * subclasses share.
 */
#include "engine/ui/graphic.h"

namespace eng {

color graphic::final_color(float alpha) const {
  return {tint.r * state_tint.r, tint.g * state_tint.g, tint.b * state_tint.b, tint.a * state_tint.a * alpha};
}

void graphic::visit_graphic(field_visitor& v) {
  v("color", tint);
  v("raycast_target", raycast_target);
}

}  // namespace eng
