/*
 * Moves a content rectangle inside a viewport, by dragging and afterwards by coasting and
 * springing back. The scroll position has no copy of its own: it is the content's offset_min in
 * canvas units, 0 at the start and negative further on. begin_drag notes the starting points, drag
 * derives the position from them, and end_drag leaves a speed for on_frame, which does nothing
 * during a drag. Both drag and on_frame ask overshoot how far a position lies outside the allowed
 * range.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(scroll_view, "scroll_view", scroll_view);

namespace {
// Without a ui_rect the viewport counts as an empty box.
ui_box own_box(const component* c) {
  const ui_rect* r = ui_rect::of(c->owner());
  return r ? r->box() : ui_box{};
}
}  // namespace

vec2 scroll_view::content_position() const { return content ? content->offset_min : vec2(0); }

void scroll_view::set_content_position(vec2 p) {
  if (!content) return;
  // The content hangs from the viewport's top left corner.
  const vec2 s = content->size();
  // The size was read before these writes and is added back to the new position, so that scrolling
  // moves the content without resizing it.
  content->anchor_min = content->anchor_max = vec2(0);
  content->offset_min = p;
  content->offset_max = p + s;
}

ui_box scroll_view::content_box() const {
  if (!content) return {};
  const vec2 p = content_position(), s = content->size();
  return {p.x, p.y, s.x, s.y};
}

vec2 scroll_view::overshoot(vec2 pos) const {
  if (!content) return vec2(0);
  const ui_box v = own_box(this);
  const vec2 s = content->size();
  // Allowed range: from 0 (start) to view - content (end), or 0 when the content is smaller.
  const vec2 lo{std::min(0.0f, v.w - s.x), std::min(0.0f, v.h - s.y)};
  // The sign tells the edge: with a view of 300 and content of 1000, lo is -700, so 40 gives 40
  // and -750 gives -50. Subtracting the result puts the position back on the edge.
  vec2 o{0};
  if (pos.x > 0)
    o.x = pos.x;
  else if (pos.x < lo.x)
    o.x = pos.x - lo.x;
  if (pos.y > 0)
    o.y = pos.y;
  else if (pos.y < lo.y)
    o.y = pos.y - lo.y;
  return o;
}

vec2 scroll_view::normalized_position() const {
  if (!content) return vec2(0);
  const ui_box v = own_box(this);
  const vec2 s = content->size(), p = content_position();
  // The distance the content can travel: 1000 in a view of 300 gives 700, so a position of -350
  // reads as 0.5. With no travel the result is 0, which also avoids dividing by zero.
  const vec2 range{std::max(0.0f, s.x - v.w), std::max(0.0f, s.y - v.h)};
  return {range.x > 0 ? std::clamp(-p.x / range.x, 0.0f, 1.0f) : 0,
          range.y > 0 ? std::clamp(-p.y / range.y, 0.0f, 1.0f) : 0};
}

void scroll_view::set_normalized_position(vec2 n) {
  if (!content) return;
  const ui_box v = own_box(this);
  const vec2 s = content->size();
  const vec2 range{std::max(0.0f, s.x - v.w), std::max(0.0f, s.y - v.h)};
  vec2 p = content_position();
  // An axis that does not scroll keeps its present position.
  if (horizontal) p.x = -std::clamp(n.x, 0.0f, 1.0f) * range.x;
  if (vertical) p.y = -std::clamp(n.y, 0.0f, 1.0f) * range.y;
  // Otherwise leftover coasting would carry the content away from the position just set.
  velocity_ = vec2(0);
  set_content_position(p);
}

bool scroll_view::begin_drag(const pointer_event& e) {
  if (!content) return false;
  // The whole way since the press decides the direction, not just the latest movement. An exact
  // diagonal is accepted.
  const vec2 d = e.position - e.press_position;
  // A one-axis view takes only drags mostly along its axis, so a parent view may take the others.
  if (horizontal && !vertical && std::abs(d.y) > std::abs(d.x)) return false;
  if (vertical && !horizontal && std::abs(d.x) > std::abs(d.y)) return false;
  if (!horizontal && !vertical) return false;
  dragging_ = true;
  velocity_ = vec2(0);
  drag_start_content_ = content_position();
  // Starting at the press and not at the present position makes the content catch up with the
  // movement made before the drag was taken.
  drag_start_pointer_ = e.press_position;
  return true;
}

void scroll_view::drag(const pointer_event& e) {
  if (!dragging_ || !content) return;
  // Pixels become canvas units: 60 pixels at scale 2 move the content by 30. Counting from the
  // start each time keeps rounding, and the edge resistance below, from building up over events.
  vec2 d = (e.position - drag_start_pointer_) / e.canvas_scale;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  vec2 p = drag_start_content_ + d;
  const vec2 o = overshoot(p);
  const ui_box v = own_box(this);
  if (elastic) {
    // Past an edge the content follows ever more slowly (a rubber band).
    for (int a = 0; a < 2; ++a) {
      // The excess is swapped for a damped one that stays below the view's length: 100 past the
      // edge of a 300 view gives (1 - 1 / 1.183) * 300, about 46. The check on view avoids a
      // division by zero.
      const float view = a == 0 ? v.w : v.h;
      if (o[a] != 0 && view > 0)
        p[a] -= o[a] - (1 - 1 / (std::abs(o[a]) * 0.55f / view + 1)) * view * (o[a] > 0 ? 1 : -1);
    }
  } else {
    p -= o;
  }
  set_content_position(p);
}

void scroll_view::end_drag(const pointer_event& e, vec2 v) {
  dragging_ = false;
  // The speed arrives in screen pixels per second, while on_frame works in canvas units.
  velocity_ = inertia ? v / e.canvas_scale : vec2(0);
  if (!horizontal) velocity_.x = 0;
  if (!vertical) velocity_.y = 0;
}

void scroll_view::on_create() {
  // The content hangs from the viewport's top left, starts there, and grows from there when it fits
  // its children.
  if (content) {
    content->pivot = vec2(0);
    set_content_position(vec2(0));
  }
}

void scroll_view::on_frame() {
  if (dragging_ || !content || !runtime::current()) return;
  // Unscaled time lets scrolling go on when game time is slowed or stopped.
  const float dt = rt().time().unscaled_delta;
  if (dt <= 0) return;
  vec2 p = content_position();
  const vec2 o = overshoot(p);
  for (int a = 0; a < 2; ++a) {
    if (o[a] != 0 && elastic) {
      // Spring back, critically damped, over about `elasticity` seconds.
      const float omega = 2.0f / std::max(0.01f, elasticity);
      const float x = o[a];
      const float ex = std::exp(-omega * dt);
      // This solves the spring's motion for the step exactly, so a long frame cannot make it blow
      // up. With elasticity 0.1, omega is 20: an overshoot of 50 at rest becomes (50 + 16) *
      // 0.726, about 48, after 0.016 seconds.
      const float tmp = (spring_speed_[a] + omega * x) * dt;
      spring_speed_[a] = (spring_speed_[a] - omega * tmp) * ex;
      const float nx = (x + tmp) * ex;
      p[a] -= x - nx;
      // Coasting ends at the edge; from here only the spring moves this axis.
      velocity_[a] = 0;
      // The decay alone would never quite arrive, so the last tenth of a unit is taken in one
      // step.
      if (std::abs(nx) < 0.1f) p[a] -= nx, spring_speed_[a] = 0;
    } else if (o[a] != 0) {
      p[a] -= o[a];
      velocity_[a] = 0;
    } else {
      spring_speed_[a] = 0;
      if (velocity_[a] != 0) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 is down to 135 after one second, however it is divided into frames.
        velocity_[a] *= std::pow(deceleration_rate, dt);
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        // This may pass the edge; the next frame then sees an overshoot and pulls it back or
        // springs.
        p[a] += velocity_[a] * dt;
      }
    }
  }
  if (p != content_position()) set_content_position(p);
}

void scroll_view::visit(field_visitor& v) {
  v("content", content);
  v("horizontal", horizontal);
  v("vertical", vertical);
  v("inertia", inertia);
  v("deceleration_rate", deceleration_rate);
  v("elastic", elastic);
  v("elasticity", elasticity);
  v.prop(
      "content_position", [this] { return vec3(content_position(), 0); },
      [this](vec3 p) {
        set_content_position({p.x, p.y});
      });
  v.prop(
      "normalized_position", [this] { return vec3(normalized_position(), 0); },
      [this](vec3 p) {
        set_normalized_position({p.x, p.y});
      });
  v.prop("velocity", [this] { return vec3(velocity_, 0); });
  v.prop("dragging", [this] { return dragging_; });
  // Handed out as a list in the order x, y, width, height.
  v.prop("content_box", [this] {
    const ui_box b = content_box();
    return value(std::vector<value>{value(double(b.x)), value(double(b.y)), value(double(b.w)), value(double(b.h))});
  });
}

}  // namespace eng
