#pragma once
// The world-bend pivot: each physics step it follows its target (the hero) while the hero is on the
// course (|x| below 14) and the attempt is still being played, and hands its position to the shared
// world-bend controller, so the bend stays centred on the hero and freezes when the hero strays or crashes.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class p_worldBend : public eng::component {
 public:
  eng::ref<eng::object> target;  // object followed (the hero)

  void on_physics_step() override;
  void visit(eng::field_visitor& v) override;
};
