/*
 * Turns the hero's boost timer into a bar width and colour. on_create records the full size and
 * normal colour, and must run before show, which scales the width from that record.
 */
#include "src/ui/ui_boostBar.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/hero/hero.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(ui_boostBar);

void ui_boostBar::on_create() {
  ssize_ = ui_access::size(rt.get());
  sColor_ = ui_access::color(img.get());
}

void ui_boostBar::show(float fill) {
  per_ = fill;
  // Compares before prevPer_ is overwritten below: 0.5 after 0.4 takes plusColor, 0.5 after 0.5
  // does not.
  ui_access::set_color(img.get(), per_ > prevPer_ ? plusColor : sColor_);
  ui_access::set_size(rt.get(), {ssize_.x * per_, ssize_.y});
  prevPer_ = per_;
}

void ui_boostBar::on_frame() {
  const hero* h = hero::instance;
  if (!h) return;
  // A boostTime of zero gives an empty bar and avoids the division.
  show(h->boostTime > 0 ? h->boostTimer() / h->boostTime : 0);
}

void ui_boostBar::visit(eng::field_visitor& v) {
  v("rt", rt);
  v("img", img);
  v("plusColor", plusColor);
  v.prop("per", [this] { return per_; });
  v.prop("prevPer", [this] { return prevPer_; });
}
