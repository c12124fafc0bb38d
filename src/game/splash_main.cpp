#include "src/game/splash_main.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

BD_REGISTER_COMPONENT(splash_main);

void splash_main::on_create() {
  if (splash1) splash1->set_active(false);
}

void splash_main::on_start() {
  if (!vp) {
    eng::log("splash", "no video player: loading the game at once");
    bl_flag = true;
    eng::rt().load_scene("game");
    return;
  }
  vp->set_clip(clip_android);
  vp->play();
}

void splash_main::on_frame() {
  if (bl_flag || !vp) return;
  prevTime = vp->time();
  const double length = vp->length();
  // A player may hold its last picture a little before the stated length: a stalled time close to
  // the end counts as the end too.
  const bool ended =
      vp->time() >= length - k_end_tolerance || (vp->time() == prevTime && vp->time() >= length - k_stall_tolerance);
  if (!ended) return;
  bl_flag = true;
  eng::log("splash", "video end");
  eng::rt().load_scene("game");
  // Lives on the splash object: it only acts if the splash scene is still there.
  invoke_after(k_fallback_seconds, [] { eng::rt().load_scene("game"); });
}

void splash_main::visit(eng::field_visitor& v) {
  v("clip_android", clip_android);
  v("vp", vp);
  v("splash1", splash1);
  v.prop("bl_flag", [this] { return bl_flag; });
  v.prop("prevTime", [this] { return prevTime; });
}
