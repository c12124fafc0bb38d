/*
 * Works on local scales, once at start: later resizing of the source is not followed, and an unset
 * reference leaves the target untouched.
 */
#include "src/hero/boostCollScale.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

BD_REGISTER_COMPONENT(boostCollScale);

void boostCollScale::on_start() {
  if (!tr_getScale || !tr_setScale) return;
  const eng::vec3 g = tr_getScale->local_scale();
  tr_setScale->set_local_scale({g.x, tr_setScale->local_scale().y, g.z});
}

void boostCollScale::visit(eng::field_visitor& v) {
  v("tr_getScale", tr_getScale);
  v("tr_setScale", tr_setScale);
}
