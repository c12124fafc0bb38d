/*
 * Each enable picks exactly one of two groups to show, leaving the decision itself to
 * screen_rules.
 */
#include "src/ui/ui_gameOver.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/hero/hero.h"
#include "src/ui/screen_rules.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(ui_gameOver);

void ui_gameOver::on_enable() {
  // A missing hero counts as having no saveTrans and a missing game as no test, so neither has to
  // exist yet.
  const bool point = hero::instance && hero::instance->saveTrans.get() != nullptr;
  const bool test = game::instance && game::instance->bl_reviveTest;
  const bool offer = screen_rules::revive_offered(point, game::life, test);
  ui_access::set_active(s_revive.get(), offer);
  ui_access::set_active(s_restart.get(), !offer);
}

void ui_gameOver::visit(eng::field_visitor& v) {
  v("s_revive", s_revive);
  v("s_restart", s_restart);
}
