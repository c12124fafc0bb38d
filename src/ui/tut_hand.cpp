#include "src/ui/tut_hand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "src/game/tut_manager.h"

BD_REGISTER_COMPONENT(tut_hand);

namespace {
constexpr float k_pressed = 0.82f;  // scale of a pressing hand
constexpr float k_ease = 0.15f;     // seconds to press or lift
void set_active(eng::object* o, bool a) {
  if (o && o->active_self() != a) o->set_active(a);
}
}  // namespace

bool tut_hand::holding(float at, float p) {
  if (p <= 0) return true;
  return std::fmod(std::max(at, 0.0f), p) < p * 0.5f;
}

float tut_hand::hand_scale(float at, float p) {
  if (p <= 0) return k_pressed;
  const float half = p * 0.5f;
  const float in_half = std::fmod(std::max(at, 0.0f), half);
  const float k = std::clamp(in_half / k_ease, 0.0f, 1.0f);
  const float eased = k * k * (3 - 2 * k);
  return holding(at, p) ? 1 + (k_pressed - 1) * eased : k_pressed + (1 - k_pressed) * eased;
}

void tut_hand::on_enable() {
  t = 0;
  // The first press anywhere is the tutorial's step. Game time keeps running: the hero is locked
  // until that step anyway, and a stopped clock would outlive a tutorial ended any other way.
  if (tut_manager* tm = tut_manager::instance) tm->mouseDownStep = true;
  show(0);
}

void tut_hand::on_frame() {
  if (!tut_manager::nowTut) {
    owner()->set_active(false);
    return;
  }
  t = std::fmod(t + float(eng::game_time().unscaled_delta), std::max(period, 0.01f));
  show(t);
}

void tut_hand::show(float at) {
  const bool hold = holding(at, period);
  set_active(ring.get(), hold);
  set_active(tx_hold.get(), hold);
  set_active(tx_release.get(), !hold);
  if (eng::object* h = hand.get()) {
    const float s = hand_scale(at, period);
    h->set_local_scale({s, s, 1});
  }
}

void tut_hand::visit(eng::field_visitor& v) {
  v("hand", hand);
  v("ring", ring);
  v("tx_hold", tx_hold);
  v("tx_release", tx_release);
  v("period", period);
  v("t", t);
}
