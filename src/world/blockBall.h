#pragma once
// A ball block: a body of its own that waits frozen for `delayTime`, is then released with `sVel` and a
// random spin, hops with `jumpPow` on every contact, and goes back to where it started every
// `resetTime` seconds. The hero's messages bump it ("hit", "hitPos") or smash it ("remove").
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"

namespace eng {
class rigid_body;
}

class blockBall : public eng::component {
 public:
  eng::template_ref ef_wave;     // wave effect for "hit" and "hitPos"
  eng::template_ref ef_destroy;  // destruction effect for "remove"
  eng::ref<eng::rigid_body> rigid;  // the ball's own body
  float resetTime = -1;          // seconds after release or return at which the ball returns; 0 or less: never
  float delayTime = 0;           // seconds the ball stays frozen before its release
  float jumpPow = 10;            // upward speed given on every contact, units per second; 0 or less: no hop
  eng::vec3 sVel{0};             // velocity given at release and at every return, units per second
  float resetTimer = 0;          // seconds since release or the last return
  bool bl_active = false;        // released
  eng::vec3 spos{0};             // local position before the first frame

  // The hero bumped the ball: a wave 0.1 above the hero's height, always.
  void hit();
  // The hero hit it at a world point: a wave there.
  void hitPos(eng::vec3 pos);
  // The hero smashed it while boosting: the destruction effect, then the ball's object is disabled.
  void remove();

  void on_start() override;
  void on_frame() override;
  void on_collision(const eng::collision& c) override;
  void on_trigger(const eng::trigger_contact& t) override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::routine release();
  // Back to the start with the start velocity and a new spin.
  void returnToStart();
  void hop();
  eng::vec3 randomSpin() const;
};
