/*
 * Recolours the target images every frame from the game's current chapter; without a game or a
 * palette they keep their colours.
 */
#include "src/ui/ui_chapterTint.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(ui_chapterTint);

eng::color ui_chapterTint::pick(const std::vector<eng::color>& palette, int chapter) {
  if (palette.empty()) return {1, 1, 1, 1};
  // With five entries, chapter 7 takes entry 4 and chapter -1 takes entry 0.
  return palette[std::size_t(std::clamp(chapter, 0, int(palette.size()) - 1))];
}

void ui_chapterTint::on_frame() {
  if (!game::instance || ar_color.empty()) return;
  const eng::color c = pick(ar_color, game::instance->currentChapter());
  for (auto& t : ar_target) ui_access::set_color(t.get(), c);
}

void ui_chapterTint::visit(eng::field_visitor& v) {
  v("ar_color", ar_color);
  v("ar_target", ar_target);
}
