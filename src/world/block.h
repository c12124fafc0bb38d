#pragma once
// A block (also a wall): before its first frame it starts its idle animation, bobbing up and down or
// diving below the floor like a mole; the hero's messages bump it ("hit", "hitPos") or smash it
// ("remove").
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/template_ref.h"

class block : public eng::component {
 public:
  bool bl_randomY = true;      // run the bobbing animation
  bool mole = false;           // run the mole animation (takes precedence over bl_randomY)
  eng::template_ref ef_wave;   // wave effect for "hit" and "hitPos"
  eng::template_ref ef_destroy;  // destruction effect for "remove"
  bool use_ef_hit = true;      // whether "hit" shows the wave effect

  // The hero bumped the block: a wave 0.2 above the hero's height, when use_ef_hit.
  void hit();
  // The hero hit it at a world point: a wave there.
  void hitPos(eng::vec3 pos);
  // The hero smashed it while boosting: the destruction effect, then the block's object is disabled.
  void remove();

  void on_start() override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::routine bob();
  eng::routine dive();
};
