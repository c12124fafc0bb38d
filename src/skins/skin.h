#pragma once
// The root component of every skin model: its tail effect, the size of the boost aura that fits it,
// its wheels (spun about their own x axis) and its lights.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class skin : public eng::component {
 public:
  eng::ref<eng::object> ef_tail;                // tail effect, shown while not boosting; none: no tail
  float boostAuraSize = 1;                      // boost aura scale for this model
  float wheelSpeed = 6;                         // wheel spin, hundreds of degrees per second
  std::vector<eng::ref<eng::object>> ar_wheel;  // the wheels
  std::vector<eng::ref<eng::object>> ar_light;  // the lights

  // Deactivates every light (the message "lightOff" sent to a fresh clone).
  void lightOff();

  void on_start() override;
  void visit(eng::field_visitor& v) override;
};
