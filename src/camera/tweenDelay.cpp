#include "src/camera/tweenDelay.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/tween/tween_sequence.h"
#include "src/world/map.h"

BD_REGISTER_COMPONENT(tweenDelay);

void tweenDelay::on_start() { start_routine(run()); }

eng::routine tweenDelay::run() {
  // A segment destroyed in the frame it was built (the stage rebuilt before its first frame) still
  // starts its pieces: moved out from under it they would outlive it, ghosts doubling the live pieces
  // at the same places (every bump against them pushed twice).
  for (const eng::object* o = owner(); o; o = o->parent())
    if (o->destroy_pending()) co_return;
  if (eng::object* t = target.get()) {
    if (map::instance && map::instance->box_target) t->set_parent(map::instance->box_target.get(), true);
  }
  co_await eng::wait_seconds(delayTime + 0.1);
  if (ita) ita->play();
}

void tweenDelay::visit(eng::field_visitor& v) {
  v("delayTime", delayTime);
  v("ita", ita);
  v("target", target);
}
