/*
 * Two independent parts share this bar: setup() writes the stage texts and the marker when it is
 * called, while on_frame() sets the bar's width from the hero's z between the map's start and
 * goal.
 */
#include "src/ui/ui_stageBar.h"

#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/singletons.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/ui/screen_rules.h"
#include "src/ui/ui_access.h"
#include "src/world/map.h"

BD_REGISTER_COMPONENT(ui_stageBar);

ui_stageBar* ui_stageBar::instance = nullptr;

void ui_stageBar::on_create() {
  instance = this;
  eng::set_singleton("ui_stageBar", this);
  // The full width must be read before on_frame() first resizes the bar, since later reads would
  // return an already scaled width.
  bar_max_ = ui_access::size(bar.get()).x;
}

void ui_stageBar::on_destroy() {
  if (instance == this) instance = nullptr;
}

void ui_stageBar::setup(int currentStage) {
  shownStage = currentStage;
  ui_access::set_text(tx_currentStage.get(), std::to_string(currentStage));
  const game* g = game::instance;
  // Without a game, the stage passed in stands for both the current and the best stage.
  const int cur = g ? g->currentStage() : currentStage;
  const int best = g ? g->bestStage() : currentStage;
  ui_access::set_text(tx_nextStage.get(), screen_rules::next_stage_text(currentStage, cur, best, game::maxStage()));
  ui_access::set_active(gbj_comingSoon.get(), cur == game::maxStage());
}

void ui_stageBar::on_frame() {
  // Once the attempt is over, the bar keeps the last progress it showed.
  if (!game::instance || game::instance->st_play() == en_play::over) return;
  if (!hero::instance || !map::instance) return;
  ratio =
      screen_rules::stage_progress(hero::instance->owner()->position().z, map::instance->startZ, map::instance->goalZ);
  // A full width of 400 at ratio 0.25 gives 100; the height is kept.
  if (eng::object* b = bar.get()) ui_access::set_size(b, {bar_max_ * ratio, ui_access::size(b).y});
}

void ui_stageBar::visit(eng::field_visitor& v) {
  v("tx_currentStage", tx_currentStage);
  v("tx_nextStage", tx_nextStage);
  v("bar", bar);
  v("gbj_comingSoon", gbj_comingSoon);
  v("shownStage", shownStage);
  v("ratio", ratio);
  v.prop("bar_max", [this] { return bar_max_; });
  v.op("setup", [this](int s) { setup(s); });
}
