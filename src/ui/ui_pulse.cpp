/*
 * Each frame advances the phase t, wraps it at period and turns it into an x and y scale; enabling
 * restarts the breath at scale 1.
 */
#include "src/ui/ui_pulse.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

BD_REGISTER_COMPONENT(ui_pulse);

float ui_pulse::scale_at(float at, float a, float p) {
  // No period means no pulse, and this also avoids dividing by zero.
  if (p <= 0) return 1;
  return 1 + a * std::sin(6.2831853f * at / p);
}

void ui_pulse::on_enable() { t = 0; }

void ui_pulse::on_frame() {
  t = period > 0 ? std::fmod(t + float(eng::game_time().unscaled_delta), period) : 0;
  const float s = scale_at(t, amount, period);
  owner()->set_local_scale({s, s, 1});
}

void ui_pulse::visit(eng::field_visitor& v) {
  v("amount", amount);
  v("period", period);
  v("t", t);
}
