#pragma once
// A delayed start for an animated obstacle: from its first frame it moves `target` out of its segment
// under map's box_target (keeping its world placement), waits `delayTime` + 0.1 s of game time and
// then plays the obstacle's configured tweens.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class tween_sequence;
}

class tweenDelay : public eng::component {
 public:
  float delayTime = 0;                   // seconds before the animation starts (plus 0.1)
  eng::ref<eng::tween_sequence> ita;     // plays the obstacle's tweens when started
  eng::ref<eng::object> target;          // the object moved out of its segment

  void on_start() override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::routine run();
};
