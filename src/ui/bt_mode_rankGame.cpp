/*
 * Holds one stage number that labels the entry, decides whether its buttons work and goes to the
 * game or the leaderboard. Setting the number updates the label but not the buttons, which follow
 * at the next check.
 */
#include "src/ui/bt_mode_rankGame.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/ui/screen_calls.h"
#include "src/ui/screen_rules.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(bt_mode_rankGame);

void bt_mode_rankGame::set_n(int v) {
  _n = v;
  ui_access::set_text(tx.get(), screen_rules::rank_game_label(v));
}

void bt_mode_rankGame::OnClick() {
  screen_calls::play_sound("setup");
  if (game::instance) game::instance->changeStage(_n);
  screen_calls::close_panel("main/mode");
}

// Without a game both buttons are off. With best stage 20, the entry for 10 is open and the one
// for 20 is not.
void bt_mode_rankGame::check() {
  const bool on = game::instance && screen_rules::rank_game_playable(_n, game::instance->bestStage());
  ui_access::set_interactable(bt.get(), on);
  ui_access::set_interactable(bt_rank.get(), on);
}

void bt_mode_rankGame::openTimeRaceRank() { screen_calls::leaderboard("open_leaderboard_timeRace", _n); }

void bt_mode_rankGame::visit(eng::field_visitor& v) {
  v("tx", tx);
  v("bt", bt);
  v("bt_rank", bt_rank);
  v.prop(
      "n", [this] { return _n; }, [this](int x) { set_n(x); });
  v.op("OnClick", [this] { OnClick(); });
  v.op("check", [this] { check(); });
  v.op("openTimeRaceRank", [this] { openTimeRaceRank(); });
}
