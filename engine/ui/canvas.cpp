/*
 * Works out how many screen pixels one canvas unit takes, and from that the screen size and safe
 * area in canvas units. A canvas is registered with ui_system while enabled; fit() stores the
 * results that the accessors return.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/ui/ui_system.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(canvas, "canvas", canvas);
BD_REGISTER_COMPONENT_AS(safe_area, "safe_area", safe_area);

std::span<const char* const> enum_names(canvas_match) {
  static const char* const n[] = {"width", "height", "expand", "shrink"};
  return n;
}

bool canvas::fit(vec2 screen, const screen_rect& sa) {
  // Keeps the divisions below away from zero.
  const vec2 ref = glm::max(reference_resolution, vec2(1));
  const float sw = screen.x / ref.x, sh = screen.y / ref.y;
  float s = sw;
  switch (match) {
    case canvas_match::width:
      s = sw;
      break;
    case canvas_match::height:
      s = sh;
      break;
    // For a 1080x2400 screen and a 720x1280 reference, sw is 1.5 and sh 1.875: expand takes 1.5
    // and gives a 720x1600 canvas, shrink takes 1.875 and gives 576x1280.
    case canvas_match::expand:
      s = std::min(sw, sh);
      break;
    case canvas_match::shrink:
      s = std::max(sw, sh);
      break;
  }
  // Written as a negation so that NaN is caught along with zero, as from an empty screen.
  if (!(s > 0)) s = 1;
  const vec2 size = screen / s;
  const ui_box safe{sa.x / s, sa.y / s, sa.w / s, sa.h / s};
  const bool changed = s != scale_ || size != size_ || !(safe == safe_);
  scale_ = s;
  size_ = size;
  safe_ = safe;
  return changed;
}

void canvas::on_enable() { ui_system::get().add_canvas(this); }

void canvas::on_disable() {
  if (ui_system* u = ui_system::find()) u->remove_canvas(this);
}

void canvas::visit(field_visitor& v) {
  v("reference_resolution", reference_resolution);
  v("match", match);
  v("sort_order", sort_order);
  v.prop("scale", [this] { return scale_; });
}

}  // namespace eng
