/*
 * Exposes a material's settings as named fields and resolves its texture path to a store id,
 * remembering the last path looked up.
 */
#include "engine/render/material.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/texture_store.h"

namespace eng {

BD_REGISTER_COMPONENT(material);

void material::visit(field_visitor& v) {
  v("albedo", albedo);
  v("emission", emission);
  v("texture", texture);
  v("unlit", unlit);
  v("shininess", shininess);
  v("side", side);
  v("inside", inside);
  v("edge_fade", edge_fade);
}

int material::texture_id() const {
  if (texture.empty()) return -1;
  // Assigning a new path to `texture` is enough to trigger a fresh lookup; an unreadable file's -1
  // is remembered too.
  if (texture != cached_path_) {
    cached_path_ = texture;
    cached_texture_ = texture_store::get().image(texture);
  }
  return cached_texture_;
}

const material* material::of(const template_ref& t) { return t.proto ? t.proto->get_component<material>() : nullptr; }

}  // namespace eng
