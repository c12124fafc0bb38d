#pragma once
// The local game-services client: signs in to a local player profile (a little after it is asked,
// and only with a network), keeps every score report in its own database beside the preference
// store, unlocks its achievements from the reports, and shows its own screens: one board (best
// first, the player's row marked), the list of boards, and the achievements. Asked to show one while
// signed out with no sign-in under way, it shows nothing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/platform/game_services_client.h"
#include "engine/platform/game_services_settings.h"
#include "engine/platform/native_screen.h"
#include "engine/platform/pending_events.h"
#include "engine/platform/score_store.h"

namespace eng {

class game_services : public component, public game_services_client, public native_screen {
 public:
  // --- settings ---
  std::string settings_file = "services/game_services.settings";

  // --- state, for automation ---
  bool package_started = false;
  bool signing_in = false;
  bool signed_in = false;
  int failed_sign_ins = 0;             // sign-ins that found no network
  std::string page;                    // "" (none), "board:NAME", "boards" or "achievements"
  std::vector<std::string> page_rows;  // the rows of the page on screen, "rank|name|value" or "title|state"
  int reports = 0, dropped = 0;        // reports stored, reports dropped (signed out, unknown board)
  int show_requests = 0;               // boards, lists and achievements asked for

  bool package_initialised() override { return package_started; }
  void initialise_package() override;
  void initialise() override;
  bool is_initialised() override { return signed_in; }
  void report_score(std::int64_t score, const std::string& board) override;
  void show_board(const std::string& board) override;
  void show_all_boards() override;
  void show_achievements() override;

  // Closes the page on screen.
  void close_page();
  // The settings as read (read on first use).
  const game_services_settings& settings();
  // The close control of the pages on a width x height screen.
  static screen_rect close_rect(int width, int height);
  // A board value as its board shows it: milliseconds as seconds with three decimals, counts as is.
  static std::string format_value(const board_setting& b, std::int64_t v);

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(field_visitor& v) override;
  void paint(draw2d& d, int width, int height) override;
  void tap(vec2 p, int width, int height) override;
  void back() override { close_page(); }

 private:
  score_store& store();
  void open_page(std::string p);
  void refresh_rows();
  void unlock_from(const board_setting& b, std::int64_t value);

  game_services_settings settings_;
  bool settings_read_ = false;
  std::shared_ptr<score_store> store_;
  pending_events events_;
  int my_row_ = -1;  // the player's row among page_rows, or -1
};

game_services& the_game_services();

}  // namespace eng
