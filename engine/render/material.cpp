#include "engine/render/material.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"

namespace eng {

BD_REGISTER_COMPONENT(material);

void material::visit(field_visitor& v) {
  v("albedo", albedo);
  v("emission", emission);
  v("texture", texture);
  v("unlit", unlit);
  v("shininess", shininess);
}

const material* material::of(const template_ref& t) { return t.proto ? t.proto->get_component<material>() : nullptr; }

}  // namespace eng
