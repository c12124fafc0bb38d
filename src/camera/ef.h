#pragma once
// A pooled effect that goes back to the pool by itself a fixed time after each take.
#include "engine/core/component.h"

class ef : public eng::component {
 public:
  bool timeDestroy = true;   // return to the pool after destroyTime
  float destroyTime = 1.0f;  // seconds of game time one use of the effect lasts

  void on_enable() override;
  // Returns the effect to the pool at once (animation events call this).
  void despawn();
  void visit(eng::field_visitor& v) override;

 private:
  eng::routine lifetime();
};
