/*
 * Puts `game` through its states and checks the calls in the journal, the stored preferences and
 * the values left in the scene. Each test builds its own scene over an empty store, then picks a
 * stage with changeStage or by writing fields and preferences directly. Tests that compare the
 * whole journal empty it just before the step they examine; the others count single entries.
 */
#include <gtest/gtest.h>

#include "engine/platform/device_locale.h"
#include "engine/render/light.h"
#include "engine/render/world_bend.h"
#include "tests/game/game_fixture.h"

namespace {

using flow = game_fixture;
using strings = std::vector<std::string>;

TEST_F(flow, clear_runs_its_steps_in_order_and_only_once) {
  build();
  g->set_st_game(en_game::game);
  game_journal().clear();
  g->set_st_game(en_game::clear);
  // Setting the state it already has must add no journal entry and must not raise the best stage
  // to 3.
  g->set_st_game(en_game::clear);
  EXPECT_EQ(game_journal(), (strings{"sound clear", "report clear 1", "open clear", "close game", "hero.clear", "cam.clear"}));
  EXPECT_EQ(g->bestStage(), 2);
  EXPECT_EQ(g->currentStage(), 2);
  EXPECT_TRUE(g->wasFirstClear);
}

TEST_F(flow, first_clear_of_the_last_stage_gives_best_51_and_reports_50) {
  build();
  // Raises the best stage to 50 too, so the clear that follows is a first clear; the current stage
  // then stays at 50 while the best goes to 51.
  g->changeStage(50);
  game_journal().clear();
  play_and_clear();
  EXPECT_EQ(g->bestStage(), 51);
  EXPECT_EQ(g->currentStage(), 50);
  EXPECT_EQ(count("report clear 50"), 1);
  EXPECT_EQ(count("report 50"), 1);  // stage 50 is a time-attack stage with no record yet
}

TEST_F(flow, a_replay_clear_changes_no_stage_number) {
  build();
  eng::prefs().set_int("bestStage", 12);
  g->changeStage(7);
  play_and_clear();
  EXPECT_EQ(g->bestStage(), 12);
  EXPECT_EQ(g->currentStage(), 7);
  EXPECT_FALSE(g->wasFirstClear);
  // A report would carry best - 1, here 12 - 1 = 11.
  EXPECT_EQ(count("report clear 11"), 0);
  EXPECT_FALSE(eng::prefs().has("timeScore7"));
}

TEST_F(flow, change_stage_raises_best_and_zero_follows_best) {
  build();
  eng::prefs().set_int("bestStage", 12);
  g->changeStage(35);
  EXPECT_EQ(g->bestStage(), 35);
  EXPECT_EQ(g->currentChapter(), 4);
  g->changeStage(0);
  EXPECT_EQ(g->currentStage(), 35);
  g->changeStage(-23);
  EXPECT_EQ(g->currentStage(), -23);
  EXPECT_EQ(g->currentChapter(), 0);
  EXPECT_EQ(g->bestStage(), 35);
}

TEST_F(flow, chapters_cycle_and_time_attack_stages_take_their_own) {
  build();
  struct row {
    int stage, chapter;
  };
  // Ordinary stages fit (stage - 1) % 5, so 12 gives 1. Multiples of ten fit stage / 10 - 1: 20
  // gives 1, where the ordinary rule would give 4. A negative stage gives 0.
  for (row r : {row{1, 0}, row{5, 4}, row{6, 0}, row{12, 1}, row{10, 0}, row{20, 1}, row{50, 4}, row{-7, 0}}) {
    g->_currentStage = r.stage;
    EXPECT_EQ(g->currentChapter(), r.chapter) << r.stage;
  }
  g->_currentStage = 0;
  // A stage of 0 follows the best stage, so the best has to be 0 as well.
  eng::prefs().set_int("bestStage", 0);
  EXPECT_EQ(g->currentChapter(), -1);  // stage 0: no colour change
}

TEST_F(flow, reset_calls_in_order_and_keeps_the_states) {
  build();
  g->set_st_game(en_game::game);
  game_journal().clear();
  g->reset();
  EXPECT_EQ(game_journal(), (strings{"map.reset", "hero.reset", "cam.reset", "bar 1", "hero.checkEfSetup"}));
  EXPECT_EQ(g->st_game(), en_game::game);
  // Stage 1 is chapter 0, so the background takes the first entry of the colour list.
  EXPECT_EQ(camera->background, (eng::color{1, 0, 0, 1}));
  // Chapter 2 recolours every listed light.
  eng::object* lamp = rt.create("lamp");
  auto* light = lamp->add_component<eng::light>();
  g->ar_light = {eng::ref<eng::object>(lamp)};
  g->setStageColor(2);
  EXPECT_EQ(light->color, (eng::color{0, 0, 1, 1}));
}

TEST_F(flow, the_clock_stops_while_over_and_while_paused) {
  build();
  g->set_st_game(en_game::game);
  // Stage 1 is not a time-attack stage, so the flag is set by hand.
  g->bl_timeRaceCheck = true;
  seconds(1);
  EXPECT_NEAR(g->timeScore, 1.0, 1e-4);
  g->set_st_play(en_play::over);
  seconds(1);
  EXPECT_NEAR(g->timeScore, 1.0, 1e-4);
  g->revive();
  rt.time().time_scale = 0;
  seconds(1);
  EXPECT_NEAR(g->timeScore, 1.0, 1e-4);
  rt.time().time_scale = 1;
  // The clock carries on from the 1.0 it held through both stops: 1.0 + 0.5 = 1.5.
  seconds(0.5);
  EXPECT_NEAR(g->timeScore, 1.5, 1e-4);
}

TEST_F(flow, a_new_time_is_compared_with_the_stored_two_decimals) {
  build();
  eng::prefs().set_int("bestStage", 20);  // replays of stage 10: the stage does not move on
  g->changeStage(10);
  g->set_bestTimeScore(12.345f);
  EXPECT_EQ(eng::prefs().get_text("timeScore10", ""), "12.35");
  struct row {
    float time;
    bool record;
  };
  // 12.347 beats the stored 12.35 although it would itself be written as 12.35, so the new time is
  // not rounded before the comparison. An equal time is no record.
  for (row r : {row{12.347f, true}, row{12.35f, false}, row{13.0f, false}}) {
    eng::prefs().set_text("timeScore10", "12.35");
    // Clear has to be left before it can run again, and the time is set only after the game state
    // is entered.
    g->set_st_game(en_game::main);
    g->set_st_game(en_game::game);
    g->timeScore = r.time;
    g->set_st_game(en_game::clear);
    EXPECT_EQ(g->bl_timeRaceNewScore, r.record) << r.time;
  }
  eng::prefs().set_text("timeScore10", "0");
  g->set_st_game(en_game::main);
  g->set_st_game(en_game::game);
  g->timeScore = 99;
  g->set_st_game(en_game::clear);
  EXPECT_TRUE(g->bl_timeRaceNewScore);  // no record yet: any time is one
}

TEST_F(flow, a_best_time_survives_a_change_of_locale) {
  build();
  g->changeStage(20);
  eng::set_number_format_override(eng::number_format{",", "."});
  g->set_bestTimeScore(23.4f);
  EXPECT_EQ(eng::prefs().get_text("timeScore20", ""), "23,40");
  // The text was written with a decimal comma and is now read under a format with a point; it must
  // still give 23.4.
  eng::set_number_format_override(eng::invariant_number_format());
  EXPECT_NEAR(g->bestTimeScore(), 23.4, 1e-4);
  eng::prefs().set_text("timeScore20", "garbage");
  EXPECT_EQ(g->bestTimeScore(), 0);  // unreadable: no record
  // The override is global, so it is removed for the tests that follow.
  eng::set_number_format_override(std::nullopt);
}

TEST_F(flow, rate_prompt_after_first_clears_of_time_attack_stages_only) {
  build();
  g->changeStage(10);
  play_and_clear();
  // The prompt is looked for after the return to the main state. The journal is not cleared
  // between the rounds, so an unchanged count of 1 means no further prompt.
  g->set_st_game(en_game::main);
  EXPECT_EQ(count("open pop_rate"), 1);
  // Replaying stage 10 is no first clear.
  g->changeStage(10);
  play_and_clear();
  g->set_st_game(en_game::main);
  EXPECT_EQ(count("open pop_rate"), 1);
  // Stage 20 is a first clear of a time-attack stage and would otherwise qualify, so this call
  // alone holds the prompt back.
  g->setWasRate();
  g->changeStage(20);
  play_and_clear();
  g->set_st_game(en_game::main);
  EXPECT_EQ(count("open pop_rate"), 1);
}

TEST_F(flow, one_revive_per_attempt) {
  build();
  g->set_st_game(en_game::game);
  // The fixture left life at 0; entering the game state fills it from lifeForOneTime, and the new
  // attempt at the end does so again.
  EXPECT_EQ(game::life, 1);
  g->set_st_play(en_play::over);
  game_journal().clear();
  g->revive();
  EXPECT_EQ(game::life, 0);
  EXPECT_EQ(game_journal(), (strings{"hero.revive", "close game/gameOver", "cam.reset", "cam.basic"}));
  EXPECT_EQ(g->st_play(), en_play::play);
  g->set_st_game(en_game::main);
  g->set_st_game(en_game::game);
  EXPECT_EQ(game::life, 1);
}

TEST_F(flow, start_up_enters_the_tutorial_on_a_fresh_store) {
  build(true);
  EXPECT_EQ(g->st_game(), en_game::game);
  EXPECT_TRUE(g->bl_gameLaunched);
  EXPECT_TRUE(tut_manager::instance->nowTut);
}

TEST_F(flow, reset_all_erases_everything_and_reloads_the_scene) {
  build();
  eng::prefs().set_int("bestStage", 9);
  eng::prefs().set_int("option_sound", 0);
  // Stands in for the scene files. The child's name includes the scene asked for, so finding it
  // after a frame shows that "game" was reloaded.
  rt.set_scene_builder([](const std::string& name, eng::object& root) {
    root.add_child("reloaded:" + name);
    return true;
  });
  g->resetAll();
  EXPECT_FALSE(eng::prefs().has("bestStage"));
  EXPECT_FALSE(eng::prefs().has("option_sound"));
  frames(1);
  EXPECT_NE(rt.find("reloaded:game"), nullptr);
}

TEST_F(flow, camera_mode_picks_the_stage_entry_and_toggles) {
  build();
  auto& bend = eng::world_bend::get();
  eng::prefs().set_int("camMode", 0);
  struct row {
    int stage;
    float bend_x;
  };
  // 3 entries: stage 1 -> 0, stage 5 -> 1, stage 60 reads as 50 -> entry 1, test stage -> entry 0.
  for (row r : {row{1, 1}, row{5, 2}, row{60, 2}, row{-12, 1}}) {
    g->_currentStage = r.stage;
    g->CheckCamMode();
    EXPECT_FLOAT_EQ(bend.bend_x, r.bend_x) << r.stage;
  }
  g->ToggleCamMode();  // 0 -> 1: flat
  // The fallback of -5 is not an expected value, so a missing key cannot pass.
  EXPECT_EQ(eng::prefs().get_int("camMode", -5), 1);
  EXPECT_FLOAT_EQ(bend.bend_x, 0);
  eng::prefs().set_int("camMode", 7);
  bend.bend_x = 9;
  game_journal().clear();
  g->CheckCamMode();
  EXPECT_FLOAT_EQ(bend.bend_x, 9);  // other values leave the bend alone
  EXPECT_EQ(game_journal(), (strings{"hero.checkEfSetup"}));
  g->ToggleCamMode();  // 7 -> 0
  EXPECT_EQ(eng::prefs().get_int("camMode", -5), 0);
}

TEST_F(flow, world_bend_recovers_after_a_clear_frame_by_frame) {
  build();
  auto& bend = eng::world_bend::get();
  // One bend starts positive and one negative, to cover both ways back to 0.
  bend.bend_x = 3.5f;
  bend.bend_z = -3.0f;
  g->set_st_game(en_game::game);
  g->set_st_game(en_game::clear);  // the first pass runs at once
  EXPECT_FLOAT_EQ(bend.bend_x, 2.5f);
  // A positive bend drops by 1 a pass and may cross zero: 2.5, 1.5, 0.5, -0.5.
  frames(3);
  EXPECT_FLOAT_EQ(bend.bend_x, -0.5f);
  // Negative bends rise by 1.5 (x) and 7 (z) per second until within 0.2, then snap to 0.
  seconds(0.25);
  EXPECT_FLOAT_EQ(bend.bend_x, 0.0f);
  seconds(1);
  EXPECT_FLOAT_EQ(bend.bend_z, 0.0f);
  g->set_st_game(en_game::main);
  bend.bend_x = 2;
  frames(2);
  EXPECT_FLOAT_EQ(bend.bend_x, 2);  // the routine ended with the clear state
}

}  // namespace
