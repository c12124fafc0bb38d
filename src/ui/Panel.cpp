/*
 * Keeps a shown flag beside the object's active state. Hiding changes both, but showing sets the
 * flag alone, so show does not bring back an object that is inactive.
 */
#include "src/ui/Panel.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/ui_rect.h"

BD_REGISTER_COMPONENT(Panel);

void Panel::hide() {
  owner()->set_active(false);
  _isShow = false;
}

void Panel::set_isShow(bool v) {
  if (!v)
    hide();
  else
    _isShow = true;
}

void Panel::apply_startShow() {
  if (startShow)
    show();
  else
    hide();
}

void Panel::on_create() {
  // Zero offsets put the rectangle's edges on its anchors; an object without a rectangle is left
  // alone.
  if (autoZero)
    if (eng::ui_rect* r = eng::ui_rect::of(owner())) r->offset_min = r->offset_max = eng::vec2(0);
  if (!hideAfterAwake) apply_startShow();
}

void Panel::on_start() {
  if (hideAfterAwake) apply_startShow();
}

void Panel::visit(eng::field_visitor& v) {
  v("startShow", startShow);
  v("autoZero", autoZero);
  v("hideAfterAwake", hideAfterAwake);
  v.prop(
      "isShow", [this] { return isShow(); }, [this](bool b) { set_isShow(b); });
  v.op("show", [this] { show(); });
  v.op("hide", [this] { hide(); });
}
