// Leaderboards: board names, score conversion, what reaches the client signed in and signed out,
// the "error_network" pop-up, the local client's boards and achievements.
#include <gtest/gtest.h>

#include "src/data/localStr.h"
#include "src/game/game.h"
#include "src/services/service_manager.h"
#include "src/ui/pop_message.h"
#include "tests/services/services_fixture.h"

namespace {

// Checks how game states and board controls turn into reports and pages. The fixture puts the game
// and the service manager on one object, adds the pop-up, and runs two frames so that the manager
// has passed its start step. Tests then change the game's state or call the manager, and compare
// the manager's own list of reports with what the client counted or shows on its page. The client
// starts signed out, so tests that need rows on a board sign in first. Plain tests beside the
// fixture cover the conversions and the parsing of the settings.
class services : public services_fixture {
 protected:
  services() : client(eng::the_game_services()) {
    eng::object* o = rt.create("game");
    g = o->add_component<game>();
    sm = o->add_component<service_manager>();
    rt.create("pop")->add_component<pop_message>();
    frames(2);
  }
  void sign_in() {
    client.initialise();
    // The delay comes from the settings, with 0.1 s added so that the sign-in has surely finished.
    seconds(client.settings().sign_in_delay + 0.1);
    ASSERT_TRUE(client.signed_in);
  }
  // Clears a time-attack stage with `seconds` on the clock, the stored best being `best`.
  void clear_time_attack(int stage, float seconds, float best) {
    g->set_currentStage(stage);
    g->set_bestTimeScore(best);
    g->set_st_game(en_game::game);
    g->bl_timeRace = true;
    // The clock must hold its value before the state turns to clear, because that change triggers
    // the report.
    g->timeScore = seconds;
    g->set_st_game(en_game::clear);
    // Leaving the clear state lets a second call enter it afresh.
    g->set_st_game(en_game::main);
  }
  eng::game_services& client;
  game* g = nullptr;
  service_manager* sm = nullptr;
};

TEST(service_manager_codes, time_attack_stages_have_boards_and_others_the_empty_name) {
  const std::pair<int, const char*> cases[] = {{10, "10"}, {20, "20"}, {30, "30"}, {40, "40"}, {50, "50"},
                                               {7, ""},    {0, ""},    {60, ""},   {-10, ""},  {11, ""}};
  // Of these cases, only the tens from 10 to 50 have a name; the rest give an empty string, not an
  // error.
  for (auto [n, name] : cases) EXPECT_EQ(service_manager::getLeaderBoardCode(n), name) << n;
}

TEST(service_manager_codes, times_become_milliseconds_truncated) {
  const std::pair<float, std::int64_t> cases[] = {{9.9999f, 9999},   {0.5f, 500},       {0.75f, 750}, {0.0f, 0},
                                                  {12.3456f, 12345}, {59.9999f, 59999}, {0.0009f, 0}};
  // The fraction of a millisecond is cut off, not rounded: 12.3456 s gives 12345, and 9.9999 s
  // gives 9999 where rounding would give 10000.
  for (auto [s, ms] : cases) EXPECT_EQ(service_manager::timeScoreToMs(s), ms) << s;
}

TEST_F(services, instance_is_set_at_the_start_step) {
  eng::object* o = rt.create("later");
  auto* second = o->add_component<service_manager>();
  // Adding the component is not enough to replace the instance; that happens in the next frame.
  EXPECT_NE(service_manager::instance, second);
  frames(1);
  EXPECT_EQ(service_manager::instance, second);
}

TEST_F(services, a_slower_time_attack_clear_reports_nothing_and_a_faster_one_its_time) {
  sign_in();
  auto time_reports = [&] {
    std::vector<std::string> r;
    // The list also takes reports for other boards, such as "clear=12", so only entries starting
    // with "30=" are kept.
    for (auto& x : sm->reports)
      if (x.rfind("30=", 0) == 0) r.push_back(x);
    return r;
  };
  auto my_row = [&] {
    // Rows read rank, name, score, parted by bars. The text after the last bar is the score, so
    // "1|You|18500" would give "18500".
    client.show_board("30");
    for (auto& r : client.page_rows)
      if (r.find("|You|") != std::string::npos) return r.substr(r.rfind('|') + 1);
    return std::string("none");
  };
  // 25 s is slower than the stored 20 s, so neither the manager's list nor the board may gain an
  // entry.
  clear_time_attack(30, 25.0f, 20.0f);
  EXPECT_TRUE(time_reports().empty());
  EXPECT_EQ(my_row(), "none");
  client.close_page();
  clear_time_attack(30, 18.5f, 20.0f);
  EXPECT_EQ(time_reports(), (std::vector<std::string>{"30=18500"}));
  EXPECT_EQ(my_row(), "18500") << "the player's best of 18500 ms is on the board";
}

TEST_F(services, reports_while_signed_out_are_dropped) {
  // A stored best of 0 means no time yet: 30 s is reported although it is greater than 0.
  clear_time_attack(10, 30.0f, 0.0f);
  EXPECT_EQ(client.reports, 0);
  EXPECT_EQ(client.dropped, 0) << "nothing reaches the client while signed out";
  // The manager lists the report even when signed out, which shows that the clear was noticed and
  // only the sending was held back.
  ASSERT_FALSE(sm->reports.empty());
  EXPECT_EQ(sm->reports[0], "10=30000");
}

TEST_F(services, the_clear_board_gets_the_stages_cleared) {
  sign_in();
  g->set_bestStage(12);
  g->set_currentStage(12);
  g->set_st_game(en_game::game);
  g->set_st_game(en_game::clear);
  ASSERT_FALSE(sm->reports.empty());
  EXPECT_EQ(sm->reports.back(), "clear=12");
  client.show_board("clear");
  EXPECT_EQ(client.page_rows.front().substr(0, 2), "1|");
  // The player's rank depends on the rivals in the settings, so the row is searched for in the
  // whole page.
  bool mine = false;
  for (auto& r : client.page_rows) mine = mine || r.find("|You|12") != std::string::npos;
  EXPECT_TRUE(mine);
}

TEST_F(services, the_time_board_of_stage_7_is_the_empty_name) {
  sign_in();
  sm->open_leaderboard_timeRace(7);
  EXPECT_EQ(client.page, "board:");
  EXPECT_TRUE(client.page_rows.empty());
  g->timeScore = 5;
  sm->reportScore_timeRace(7);
  // 5 s becomes 5000, and the empty board name leaves nothing before the equals sign.
  EXPECT_EQ(sm->reports.back(), "=5000");
  EXPECT_EQ(client.dropped, 1);  // the client knows no board ""
}

TEST_F(services, offline_and_signed_out_every_board_control_opens_the_network_pop_up) {
  eng::the_network().forced = "none";
  const std::pair<const char*, std::function<void()>> controls[] = {
      {"timeRace", [&] { sm->open_leaderboard_timeRace(10); }},
      {"clear", [&] { sm->open_leaderboard_clear(); }},
      {"total", [&] { sm->open_leaderboard_total(); }},
      {"native leaderboard", [&] { sm->open_native_leaderboard(); }},
      {"native achievement", [&] { sm->open_native_achievement(); }},
  };
  int expected = 0;
  for (auto& [name, press] : controls) {
    press();
    // The count goes up here, once per control, and the check of show requests below relies on the
    // new value.
    EXPECT_EQ(sm->errorPopups, ++expected) << name;
    EXPECT_FALSE(client.signing_in) << name << ": no sign-in without a network";
    EXPECT_EQ(client.show_requests, expected) << name << ": the show request is still made";
    EXPECT_EQ(client.page, "") << name << ": signed out, the client shows nothing over the pop-up";
  }
}

TEST_F(services, online_a_board_control_starts_sign_in_and_the_board_fills_once_signed_in) {
  sm->open_leaderboard_timeRace(10);
  EXPECT_EQ(sm->errorPopups, 0);
  EXPECT_TRUE(client.signing_in);
  EXPECT_EQ(client.page, "board:10");
  // The page opens at once but stays empty until sign-in ends; no second press is needed to fill
  // it.
  EXPECT_TRUE(client.page_rows.empty());
  seconds(1);
  EXPECT_TRUE(client.signed_in);
  EXPECT_FALSE(client.page_rows.empty());
  tap(eng::game_services::close_rect(k_w, k_h));
  EXPECT_EQ(client.page, "");
}

TEST_F(services, achievements_unlock_from_the_reports) {
  sign_in();
  auto state = [&](const std::string& title) {
    // The page is opened anew for each query, so its rows reflect the reports made so far.
    client.show_achievements();
    for (auto& r : client.page_rows)
      if (r.rfind(title + "|", 0) == 0) return r.substr(title.size() + 1);
    return std::string("missing");
  };
  EXPECT_EQ(state("First clear"), "locked");
  client.report_score(1, "clear");
  EXPECT_EQ(state("First clear"), "unlocked");
  EXPECT_EQ(state("Stage 10 cleared"), "locked");
  // 10 reaches the goal of stage 10 but not that of stage 25, which must stay locked.
  client.report_score(10, "clear");
  EXPECT_EQ(state("Stage 10 cleared"), "unlocked");
  EXPECT_EQ(state("Stage 25 cleared"), "locked");
  client.report_score(60000, "10");  // slower than the target
  EXPECT_EQ(state("Stage 10 under 45 s"), "locked");
  // The limit is 45 s, or 45000 ms: 60000 misses it and 30000 meets it.
  client.report_score(30000, "10");
  EXPECT_EQ(state("Stage 10 under 45 s"), "unlocked");
}

TEST_F(services, the_board_list_shows_every_board_and_a_row_opens_its_board) {
  sign_in();
  client.report_score(41000, "20");
  client.show_all_boards();
  ASSERT_EQ(client.page_rows.size(), 7u);
  // The list shows times in seconds with three decimals, so 41000 ms reads 41.000 s.
  EXPECT_EQ(client.page_rows[1], "Stage 20 time|41.000 s");
  // Row index 1 gives y = 200 + 120 + 50 = 370, which lands on the row of stage 20.
  tap(360, 200 + 120 * 1 + 50);
  EXPECT_EQ(client.page, "board:20");
}

TEST(game_services_settings, boards_need_18_character_ids_and_unique_names) {
  eng::game_services_settings s;
  // Bad entries are dropped one by one and parsing still succeeds. "short" has too few characters,
  // the id with a hyphen has 18 but not all letters or digits, and the second "10" repeats a name.
  // That leaves "10" and "clear".
  ASSERT_TRUE(eng::parse_game_services_settings(R"({"boards": [
      {"name": "10", "id": "abcdefghijklmnopq1"},
      {"name": "20", "id": "short"},
      {"name": "30", "id": "abcdefghijklmnop-1"},
      {"name": "10", "id": "abcdefghijklmnopq2"},
      {"name": "clear", "id": "ABCDEFGHIJKLMNOPQ3", "rivals": [["a", 3], ["b", "x"]]}],
    "achievements": [{"id": "x", "board": "nope"}, {"id": "y", "board": "clear", "at_least": 2}]})",
                                                s));
  ASSERT_EQ(s.boards.size(), 2u);
  EXPECT_EQ(s.boards[0].name, "10");
  // The rival whose score is text is dropped, while its board and the other rival stay.
  EXPECT_EQ(s.boards[1].rivals.size(), 1u);
  // The achievement tied to the unknown board "nope" is left out.
  ASSERT_EQ(s.achievements.size(), 1u);
  EXPECT_EQ(s.achievements[0].at_least, 2);
  // The top level must be an object; an array makes the whole parse fail.
  EXPECT_FALSE(eng::parse_game_services_settings("[1, 2]", s));
}

TEST(game_services_settings, the_shipped_file_has_seven_boards) {
  eng::set_asset_root(BD_SOURCE_ASSETS);
  const auto text = eng::read_text_asset("services/game_services.settings");
  ASSERT_TRUE(text);
  eng::game_services_settings s;
  ASSERT_TRUE(eng::parse_game_services_settings(*text, s));
  ASSERT_EQ(s.boards.size(), 7u);
  for (const char* n : {"10", "20", "30", "40", "50", "60", "clear"}) EXPECT_NE(s.board(n), nullptr) << n;
  EXPECT_TRUE(s.board("10")->lower_is_better);
  EXPECT_FALSE(s.board("clear")->lower_is_better);
}

}  // namespace

namespace {

// Rival names from the settings may hold anything: a separator inside one, or the player's own name.
TEST_F(services_fixture, odd_rival_names_neither_break_the_board_nor_take_the_players_mark) {
  eng::object* o = rt.create("client");
  // The object is inactive while the component is added, so the settings file name is in place
  // before the client wakes.
  o->set_active(false);
  auto* c = o->add_component<eng::game_services>();
  c->settings_file = "services/odd_names.settings";
  o->set_active(true);
  c->initialise();
  frames(2);
  ASSERT_TRUE(c->signed_in);
  c->report_score(25000, "10");
  c->show_board("10");
  // The rival called "You" keeps a row of its own at 20000, apart from the player's at 25000. A
  // bar inside a rival's name appears as a slash, so each row still has three fields.
  EXPECT_EQ(c->page_rows, (std::vector<std::string>{"1|You|20000", "2|You|25000", "3|A/B|30000"}));
  eng::overlay_list out;
  eng::draw2d d(out);
  c->paint(d, k_w, k_h);
  // Painting the same rows must also work and leave something to draw.
  EXPECT_FALSE(out.quads().empty());
}

}  // namespace
