/*
 * The current chapter is compared every frame with the one last applied, and only a difference
 * writes new colours into the shared material.
 */
#include "src/world/chapter_colors.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "src/game/game.h"

BD_REGISTER_COMPONENT(chapter_colors);

namespace {

// Without a game this gives -1, which apply() records but does not colour.
int current_chapter() { return game::instance ? game::instance->currentChapter() : -1; }

}  // namespace

void chapter_colors::apply(int n) {
  // Recorded before the early returns, so a chapter that changes nothing is not tried again each
  // frame.
  applied_ = n;
  if (n < 0 || !material.proto) return;
  // Materials are shared templates: recolouring one recolours every piece that uses it.
  auto* m = const_cast<eng::material*>(eng::material::of(material));
  if (!m) {
    eng::log("look", material.path, " is not a material");
    // Clearing the reference stops later calls at the check above, so the message is logged once.
    material = {};
    return;
  }
  // Each list is checked by its own length: in chapter 3, a list of three entries leaves its
  // colour untouched.
  const auto k = std::size_t(n);
  if (k < ar_albedo.size()) m->albedo = ar_albedo[k];
  if (k < ar_side.size()) m->side = ar_side[k];
  if (k < ar_emission.size()) m->emission = ar_emission[k];
}

void chapter_colors::on_start() { apply(current_chapter()); }

void chapter_colors::on_frame() {
  const int n = current_chapter();
  if (n != applied_) apply(n);
}

void chapter_colors::visit(eng::field_visitor& v) {
  v("material", material);
  v("ar_albedo", ar_albedo);
  v("ar_side", ar_side);
  v("ar_emission", ar_emission);
}
