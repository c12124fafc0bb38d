/*
 * Plays an entrance by putting the element into its starting state and leaving tweens and a
 * per-frame animation to bring it to rest. Enabling the component and the "play" operation both
 * lead to play(), which stops the object's running tweens before it starts new ones.
 */
#include "engine/ui/ui_entrance.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(ui_entrance, "ui_entrance", ui_entrance);

void fade(canvas_group& g, float to, float seconds) {
  if (seconds <= 0) {
    g.alpha = to;
    return;
  }
  // The animation may outlast the group, so it holds a ref and ends itself by returning false once
  // that gives null.
  ref<component> r(&g);
  const float from = g.alpha;
  float t = 0;
  ui_system::get().add_animation([r, from, to, seconds, t](float dt) mutable {
    auto* cg = static_cast<canvas_group*>(r.get());
    if (!cg) return false;
    // Capping t at seconds makes the last step use the full fraction 1, however long the frame
    // was.
    t = std::min(seconds, t + dt);
    cg->alpha = from + (to - from) * (t / seconds);
    return t < seconds;
  });
}

void ui_entrance::play() {
  object* o = owner();
  // The resting place is read only on the first play: a later one can begin in the middle of a
  // slide, when the current position isn't the resting one.
  if (!rest_known_) {
    rest_ = o->local_position();
    rest_known_ = true;
  }
  stop_tweens(o);
  const bool instant = !runtime::current() || rt().time().time_scale <= 0 || seconds <= 0;
  if (from_scale != 1) {
    o->set_local_scale(instant ? vec3(1) : vec3(from_scale, from_scale, 1));
    if (!instant) tween_local_scale(o, vec3(1), seconds, curve);
  }
  if (from_offset != vec2(0)) {
    o->set_local_position(instant ? rest_ : rest_ + vec3(from_offset, 0));
    if (!instant) tween_local_position(o, rest_, seconds, ease::out_cubic);
  }
  if (fade)
    if (canvas_group* g = o->get_component<canvas_group>()) {
      g->alpha = 0;
      // The member fade hides the free function, hence eng::. With the default 0.25 s the fade
      // takes 0.2 s and is over before the slide.
      eng::fade(*g, 1, seconds * 0.8f);
    }
}

void ui_entrance::on_enable() { play(); }

void ui_entrance::visit(field_visitor& v) {
  v("from_scale", from_scale);
  v("from_offset", from_offset);
  v("fade", fade);
  v("seconds", seconds);
  v("curve", curve);
  v.op("play", [this] { play(); });
}

}  // namespace eng
