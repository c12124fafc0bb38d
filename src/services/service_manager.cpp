/*
 * Passes sign-in, score and screen requests on to the game services client. Both score reports go
 * through report(), which records the request and then sends it only if the client is signed in.
 * The screen requests share one pattern: start sign-in through gs_init() when signed out, then ask
 * for the screen in the same call without waiting for the result.
 */
#include "src/services/service_manager.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"
#include "engine/platform/game_services_client.h"
#include "engine/platform/network.h"
#include "src/data/localStr.h"
#include "src/game/game.h"
#include "src/services/network_source.h"
#include "src/ui/pop_message.h"

BD_REGISTER_COMPONENT(service_manager);

service_manager* service_manager::instance = nullptr;

// Nothing may reach it through `instance` while the scene's objects are being created.
void service_manager::on_start() {
  // Comes before instance is set, so whoever finds the manager through it also finds the network
  // query installed.
  services::install_network_source();
  instance = this;
  eng::set_singleton("service_manager", this);
}

void service_manager::on_destroy() {
  if (instance != this) return;
  instance = nullptr;
  eng::set_singleton("service_manager", nullptr);
}

void service_manager::gs_init() {
  if (eng::the_network().reachable()) {
    eng::game_services_sdk().initialise();
    return;
  }
  // Counted even when no pop_message exists to show the error.
  ++errorPopups;
  if (pop_message::instance) pop_message::instance->open(localStr::getStr("error_network"));
}

bool service_manager::gs_isInited() { return eng::game_services_sdk().is_initialised(); }

std::string service_manager::getLeaderBoardCode(int n) {
  // Only these five stages have a board: 30 gives "30", while 35 falls through to the default.
  switch (n) {
    case 10:
    case 20:
    case 30:
    case 40:
    case 50:
      return std::to_string(n);
    default:
      return "";
  }
}

std::int64_t service_manager::timeScoreToMs(float seconds) {
  // Widened to double before multiplying, so the product is not rounded to float precision ahead
  // of the truncation. For example, 12.3456 s becomes 12345.6 and is reported as 12345.
  return static_cast<std::int64_t>(std::trunc(double(seconds) * 1000.0));
}

void service_manager::report(std::int64_t score, const std::string& board) {
  // Recorded before the sign-in check, so the list also shows reports that were not sent. A score
  // of 12345 on board "30" is stored as "30=12345".
  reports.push_back(board + "=" + std::to_string(score));
  // Scores reached while signed out are dropped: no queue, no retry.
  if (gs_isInited()) eng::game_services_sdk().report_score(score, board);
}

void service_manager::reportScore_timeRace(int stage) {
  // Without a running game the time counts as 0, and that 0 is still reported.
  const float t = game::instance ? game::instance->timeScore : 0;
  report(timeScoreToMs(t), getLeaderBoardCode(stage));
}

// The best stage is the one reached but not yet cleared, hence the subtraction: a best stage of 8
// reports 7.
void service_manager::reportScore_clear() { report(game::instance ? game::instance->bestStage() - 1 : 0, "clear"); }

void service_manager::open_leaderboard_timeRace(int n) {
  // gs_init() only starts sign-in, or opens the error pop-up when offline; either way the board is
  // requested straight after.
  if (!gs_isInited()) gs_init();
  eng::game_services_sdk().show_board(getLeaderBoardCode(n));
}

void service_manager::open_leaderboard_clear() {
  if (!gs_isInited()) gs_init();
  eng::game_services_sdk().show_board("clear");
}

void service_manager::open_leaderboard_total() {
  if (!gs_isInited()) gs_init();
  eng::game_services_sdk().show_all_boards();
}

void service_manager::open_native_leaderboard() { open_leaderboard_total(); }

void service_manager::open_native_achievement() {
  if (!gs_isInited()) gs_init();
  eng::game_services_sdk().show_achievements();
}

// The operations go through the same methods as game code, so a score reported from a script also
// lands in reports and depends on sign-in.
void service_manager::visit(eng::field_visitor& v) {
  v("reports", reports);
  v.prop("errorPopups", [this] { return errorPopups; });
  v.op("gs_init", [this] { gs_init(); });
  v.op("gs_isInited", [this] { return gs_isInited(); });
  v.op("getLeaderBoardCode", [](int n) { return getLeaderBoardCode(n); });
  v.op("reportScore_timeRace", [this](int s) { reportScore_timeRace(s); });
  v.op("reportScore_clear", [this] { reportScore_clear(); });
  v.op("open_leaderboard_timeRace", [this](int n) { open_leaderboard_timeRace(n); });
  v.op("open_leaderboard_clear", [this] { open_leaderboard_clear(); });
  v.op("open_leaderboard_total", [this] { open_leaderboard_total(); });
  v.op("open_native_leaderboard", [this] { open_native_leaderboard(); });
  v.op("open_native_achievement", [this] { open_native_achievement(); });
}
