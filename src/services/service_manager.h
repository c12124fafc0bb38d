#pragma once
// Game services: sign-in, score reports to the leaderboards and the client's own screens of boards
// and achievements. Keeps no sign-in state of its own: every operation asks the client.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"

class service_manager : public eng::component {
 public:
  static service_manager* instance;  // set at the start step, not at creation
  std::vector<std::string> reports;  // "board=score" for every report asked for, in order (sent or not)
  int errorPopups = 0;               // times gs_init opened the "error_network" pop-up

  // With any network: asks the client to sign in. Without: the "error_network" pop-up instead.
  void gs_init();
  // The client is signed in.
  bool gs_isInited();
  // The board of time-attack stage n: "10", "20", "30", "40", "50"; "" for any other stage.
  static std::string getLeaderBoardCode(int n);
  // A time in seconds as its board takes it: milliseconds, truncated toward zero.
  static std::int64_t timeScoreToMs(float seconds);
  // Reports the current time-attack time of `stage` (milliseconds) to that stage's board, when signed in.
  virtual void reportScore_timeRace(int stage);
  // Reports the number of stages cleared (best stage - 1) to the board "clear", when signed in.
  virtual void reportScore_clear();
  // The board of a time-attack stage, the board "clear", the list of boards, the achievements; each
  // starts sign-in first when signed out, then asks the client at once.
  void open_leaderboard_timeRace(int n);
  void open_leaderboard_clear();
  void open_leaderboard_total();
  void open_native_leaderboard();
  void open_native_achievement();

  void on_start() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  void report(std::int64_t score, const std::string& board);
};
