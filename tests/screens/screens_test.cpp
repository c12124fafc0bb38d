// The menus, the in-stage screens and the tutorial on a scene of the game with stand-in elements.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_event.h"
#include "engine/input/input_system.h"
#include "src/audio/bt_vib.h"
#include "src/services/ads_manager.h"
#include "src/ui/bt_mode_rankGame.h"
#include "src/ui/bt_revive.h"
#include "src/ui/bt_sound.h"
#include "src/ui/network_reach.h"
#include "src/ui/rewardIsReadyChecker.h"
#include "src/ui/tx_bestTimeScore.h"
#include "src/ui/ui_boostBar.h"
#include "src/ui/ui_clear.h"
#include "src/ui/ui_game.h"
#include "src/ui/ui_gameOver.h"
#include "src/ui/ui_main.h"
#include "src/ui/ui_mode.h"
#include "src/ui/ui_pointerState.h"
#include "tests/screens/screens_fixture.h"

namespace {

using screens = screens_fixture;
using strings = std::vector<std::string>;

// Adds T to `o` with its fields set by `setup` before its created hook runs.
template <class T, class F>
T* add_before_create(eng::object* o, F setup) {
  // The earlier state is remembered because callers pass both open and closed objects. On an
  // inactive object the created hook waits, which leaves room for setup to fill the fields the
  // hook reads.
  const bool was = o->active_self();
  o->set_active(false);
  T* t = o->add_component<T>();
  setup(*t);
  // Restores the old state instead of switching on. A panel that was closed, such as main/mode,
  // stays closed, and its component is created only when a test opens the panel.
  o->set_active(was);
  return t;
}

// Only queues the event; nothing reacts until the next frame runs, so tests follow it with
// frames(1). The default position is the middle of the 720 by 1280 canvas.
void press(eng::vec2 at = {360, 640}) {
  eng::push_input_event({eng::input_event::kind::pointer_down, eng::pointer_source::touch, 0, at});
}
std::string sprite(eng::object* o) { return o->get_component<eng::image>()->sprite; }
void release() {
  eng::push_input_event({eng::input_event::kind::pointer_up, eng::pointer_source::touch, 0, {360, 640}});
}

// --- mode select ---

struct mode_select : screens {
  // Builds the entry prototype outside the scene. The ui_mode gets only a raw pointer to it, so
  // proto keeps ownership for as long as the test object lives. The panel is still closed here, so
  // the entries are not built until a test opens it.
  void make() {
    build_screens();
    proto = std::make_unique<eng::object>("entry");
    auto* e = proto->add_component<bt_mode_rankGame>();
    for (const char* n : {"tx", "bt", "bt_rank"}) make_element(proto->add_child(n));
    e->tx = proto->find("tx");
    e->bt = proto->find("bt");
    e->bt_rank = proto->find("bt_rank");
    eng::object* box = element("box", panel("main/mode"));
    // These two children are there to be replaced: after opening, the box must hold five children,
    // not seven.
    box->add_child("placeholder_a");
    box->add_child("placeholder_b");
    mode = add_before_create<ui_mode>(panel("main/mode"), [&](ui_mode& m) {
      m.pre_bt_stage = {"test/entry", proto.get()};
      m.box_bt_stage = box;
    });
  }
  // Which entries are playable, in stage order, after the mode select opens with this best stage.
  std::vector<bool> playable_with_best(int best) {
    // The stored value has to be written before the panel opens. Closing it first makes each call
    // a real opening, even when the previous call left the panel open.
    eng::prefs().set_int("bestStage", best);
    panel("main/mode")->set_active(false);
    panel("main/mode")->set_active(true);
    std::vector<bool> out;
    for (auto& e : mode->entries()) {
      const bool a = ui_access::interactable(e->bt.get()), b = ui_access::interactable(e->bt_rank.get());
      // Both controls must share one state, so returning the first is enough to describe the
      // entry.
      EXPECT_EQ(a, b) << "the entry and its leaderboard button agree";
      out.push_back(a);
    }
    return out;
  }
  std::unique_ptr<eng::object> proto;
  ui_mode* mode = nullptr;
};

TEST_F(mode_select, builds_five_entries_120_apart_in_place_of_the_placeholders) {
  make();
  panel("main/mode")->set_active(true);
  frames(1);
  ASSERT_EQ(mode->entries().size(), 5u);
  eng::object* box = panel("main/mode")->find("box");
  EXPECT_EQ(box->child_count(), 5u);
  // Entry i stands for stage 10 * (i + 1) and sits 120 units below the one before it: i = 2 is
  // stage 30 at y = -240.
  for (int i = 0; i < 5; ++i) {
    const bt_mode_rankGame* e = mode->entries()[std::size_t(i)].get();
    EXPECT_EQ(e->n(), 10 * (i + 1));
    EXPECT_FLOAT_EQ(e->owner()->local_position().y, -120.0f * float(i));
    EXPECT_EQ(ui_access::text(e->tx.get()), "TIME ATTACK-" + std::to_string(10 * (i + 1)));
  }
}

TEST_F(mode_select, entries_open_once_the_best_stage_has_passed_them) {
  make();
  // The comparison is strict. A best stage of 10 means that stage 10 is reached but not passed, so
  // its entry stays closed until 11; likewise 50 opens four entries and 51 the fifth.
  EXPECT_EQ(playable_with_best(1), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_EQ(playable_with_best(10), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_EQ(playable_with_best(11), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(playable_with_best(50), (std::vector<bool>{true, true, true, true, false}));
  EXPECT_EQ(playable_with_best(51), (std::vector<bool>{true, true, true, true, true}));
}

TEST_F(mode_select, an_entry_builds_its_stage_and_closes_the_mode_select) {
  make();
  // 51 is past the last entry's stage, so all five are playable and the click below is not refused
  // for lack of progress.
  eng::prefs().set_int("bestStage", 51);
  panel("main/mode")->set_active(true);
  // Opening the panel may already have written to the journal. Clearing it makes front() the first
  // thing the click itself causes.
  game_journal().clear();
  mode->entries()[1]->OnClick();
  EXPECT_EQ(g->currentStage(), 20);
  EXPECT_TRUE(g->bl_timeRace);
  EXPECT_FALSE(panel("main/mode")->active_self());
  EXPECT_EQ(game_journal().front(), "sound setup");
}

// --- main menu ---

TEST_F(screens, a_press_on_no_control_starts_the_stage_and_one_on_a_control_does_not) {
  build_screens();
  add_before_create<ui_main>(panel("main"), [](ui_main&) {});
  // Stands in for the real hit test: 1200 lies below the 1100 line and counts as a control, 400
  // does not. The function is static state, so the test must put the empty one back at its end.
  ui_pointerState::set_hit_test([](int, eng::vec2 p) { return p.y > 1100; });  // a control at the bottom
  press({360, 1200});
  frames(1);
  // The pointer has to go up before the next press, or the second pointer_down would arrive while
  // the first is still held.
  release();
  frames(1);
  EXPECT_EQ(g->st_game(), en_game::main);
  press({360, 400});
  frames(1);
  EXPECT_EQ(g->st_game(), en_game::game);
  ui_pointerState::set_hit_test({});
}

TEST_F(screens, the_stage_field_plays_what_it_reads) {
  build_screens();
  eng::object* field = element("field", panel("main"));
  ui_main* m = add_before_create<ui_main>(panel("main"), [&](ui_main& u) { u.ipf_stage = field; });
  ui_access::set_text(field, "12");
  m->goStage();
  EXPECT_EQ(g->currentStage(), 12);
  ui_access::set_text(field, "1.3");
  m->goStage();
  EXPECT_EQ(g->currentStage(), -13);
  // Text that is no number leaves the game as it was, so the stage is still -13 from the call
  // before.
  ui_access::set_text(field, "abc");
  m->goStage();
  EXPECT_EQ(g->currentStage(), -13);
}

TEST_F(screens, time_attack_objects_follow_the_stage) {
  build_screens();
  eng::object* best = element("best", panel("main"));
  best->add_component<tx_bestTimeScore>();
  add_before_create<ui_main>(panel("main"), [&](ui_main& u) { u.ar_timeRaceObj = {best}; });
  // Stage 20 is a time-attack stage and 21 is not. The object is switched from frame to frame, so
  // each change of stage needs a frame before the check.
  g->changeStage(20);
  frames(1);
  EXPECT_TRUE(best->active_self());
  EXPECT_EQ(ui_access::text(best), "----");
  // The record is stored under the stage's own key. The label picks it up on the next frame
  // without being reopened, and pads 23.4 to two decimals.
  eng::prefs().set_text("timeScore20", "23.4");
  frames(1);
  EXPECT_EQ(ui_access::text(best), "23.40");
  g->changeStage(21);
  frames(1);
  EXPECT_FALSE(best->active_self());
}

// --- stage bar ---

struct stage_bar : screens {
  void make() {
    build_screens();
    cur = element("cur");
    next = element("next");
    bar_el = element("bar_rect");
    // The width must be set before the component is created, because that full width is what
    // bar_max() returns and progress is scaled by.
    ui_access::set_size(bar_el, {400, 20});
    soon = element("soon");
    eng::object* o = rt.create("stage_bar");
    sb = add_before_create<ui_stageBar>(o, [&](ui_stageBar& b) {
      b.tx_currentStage = cur;
      b.tx_nextStage = next;
      b.bar = bar_el;
      b.gbj_comingSoon = soon;
    });
  }
  eng::object *cur = nullptr, *next = nullptr, *bar_el = nullptr, *soon = nullptr;
  ui_stageBar* sb = nullptr;
};

TEST_F(stage_bar, numbers_on_the_last_stage_a_replayed_one_and_the_furthest_one) {
  make();
  // With 51 stored, stage 50 is the last one and has no next number, while stage 7 was passed long
  // ago and shows "-" instead of 8.
  eng::prefs().set_int("bestStage", 51);
  g->changeStage(50);
  sb->setup(g->currentStage());
  EXPECT_EQ(ui_access::text(cur), "50");
  EXPECT_EQ(ui_access::text(next), "");
  EXPECT_TRUE(soon->active_self());
  g->changeStage(7);
  sb->setup(g->currentStage());
  EXPECT_EQ(ui_access::text(next), "-");
  EXPECT_FALSE(soon->active_self());
  // Stage 0 stands for the furthest stage reached: with a best stage of 9 the bar reads 9 and 10.
  g->changeStage(0);
  eng::prefs().set_int("bestStage", 9);
  sb->setup(g->currentStage());
  EXPECT_EQ(ui_access::text(cur), "9");
  EXPECT_EQ(ui_access::text(next), "10");
}

TEST_F(stage_bar, progress_follows_the_hero_and_freezes_while_over) {
  make();
  EXPECT_FLOAT_EQ(sb->bar_max(), 400);
  // Start 0 and goal 100 make the hero's z a percentage: z = 25 is a quarter of the 400 wide bar,
  // so 100 units. The height must stay untouched.
  map::instance->startZ = 0;
  map::instance->goalZ = 100;
  eng::object* h = hero::instance->owner();
  h->set_position({0, 0, 25});
  frames(1);
  EXPECT_FLOAT_EQ(ui_access::size(bar_el).x, 100);
  EXPECT_FLOAT_EQ(ui_access::size(bar_el).y, 20);
  g->set_st_game(en_game::game);
  // The hero is moved to 75 only after play is over, so a bar that still followed him would show
  // 300 here. That width may appear only after the revive.
  g->set_st_play(en_play::over);
  h->set_position({0, 0, 75});
  frames(1);
  EXPECT_FLOAT_EQ(ui_access::size(bar_el).x, 100);  // frozen at the moment play became over
  g->revive();
  frames(1);
  EXPECT_FLOAT_EQ(ui_access::size(bar_el).x, 300);
  // Progress is limited at the top only: -10 of 100 gives -0.1 * 400 = -40, while 180 of 100 stops
  // at the full 400.
  h->set_position({0, 0, -10});
  frames(1);
  EXPECT_FLOAT_EQ(ui_access::size(bar_el).x, -40);  // behind the start line: negative
  h->set_position({0, 0, 180});
  frames(1);
  EXPECT_FLOAT_EQ(ui_access::size(bar_el).x, 400);
}

// --- in-stage screen ---

struct in_stage : screens {
  void make() {
    build_screens();
    pause_bt = element("pause", panel("game"));
    overlay = element("paused", panel("game"));
    overlay->set_active(false);
    ug = add_before_create<ui_game>(panel("game"), [&](ui_game& u) {
      u.gbj_pause = pause_bt;
      u.gbj_unPause = overlay;
    });
    // Entering the state writes its own journal lines, so the journal is cleared afterwards and
    // tests see only what pausing and resuming add.
    g->set_st_game(en_game::game);
    game_journal().clear();
  }
  float scale() { return rt.time().time_scale; }
  eng::object *pause_bt = nullptr, *overlay = nullptr;
  ui_game* ug = nullptr;
};

TEST_F(in_stage, pause_and_resume) {
  make();
  ug->pause();
  EXPECT_EQ(scale(), 0);
  EXPECT_FALSE(pause_bt->active_self());
  EXPECT_TRUE(overlay->active_self());
  ug->unPause();
  EXPECT_EQ(scale(), 1);
  EXPECT_TRUE(pause_bt->active_self());
  EXPECT_FALSE(overlay->active_self());
  // Pausing and resuming leave the same journal line, so two equal entries are the expected record
  // of one pause and one resume.
  EXPECT_EQ(game_journal(), (strings{"sound pause", "sound pause"}));
}

TEST_F(in_stage, pause_does_nothing_in_the_tutorial_but_resume_still_sets_the_time_scale) {
  make();
  // The flag is static and outlives the fixture's objects, so every test that sets it has to clear
  // it again.
  tut_manager::nowTut = true;
  ug->pause();
  EXPECT_EQ(scale(), 1);
  EXPECT_TRUE(game_journal().empty());
  rt.time().time_scale = 0;  // as the tutorial's own pause leaves it
  ug->unPause();
  EXPECT_EQ(scale(), 1);
  tut_manager::nowTut = false;
}

TEST_F(in_stage, app_pause_cases) {
  // pause_sounds counts the whole row, including the sound of a pause made during the row's
  // preparation. That one is cleared from the journal before the app pauses, so the check
  // subtracts it: the second row expects 2 - 1 = 1.
  struct row {
    const char* name;
    bool tutorial, game_over, already_paused;
    float scale_after;
    int pause_sounds;
  };
  const row rows[] = {
      {"driving", false, false, false, 0, 1},
      {"already paused: the sound again, still paused", false, false, true, 0, 2},
      {"game-over screen open", false, true, false, 1, 0},
      {"in the tutorial", true, false, false, 1, 0},
  };
  make();
  for (const row& r : rows) {
    // Resuming first gives each row a running game, whatever the row before left behind.
    ug->unPause();
    panel("game/gameOver")->set_active(r.game_over);
    // This must come before the tutorial flag is set, since pause() does nothing while nowTut is
    // true.
    if (r.already_paused) ug->pause();
    tut_manager::nowTut = r.tutorial;
    game_journal().clear();
    rt.app_pause(true);
    rt.app_pause(false);  // coming back does nothing
    EXPECT_EQ(scale(), r.scale_after) << r.name;
    EXPECT_EQ(count("sound pause"), r.pause_sounds - (r.already_paused ? 1 : 0)) << r.name;
    tut_manager::nowTut = false;
  }
}

TEST_F(in_stage, leaving_the_stage_closes_the_game_over_screen) {
  make();
  g->set_st_play(en_play::over);
  // The hierarchy check needs the parent panel open as well, so it proves that the screen is
  // really visible. After leaving, active_self() is asked instead, because a closed parent alone
  // would hide a screen that is still switched on.
  EXPECT_TRUE(panel("game/gameOver")->active_in_hierarchy());
  g->set_st_game(en_game::main);
  EXPECT_FALSE(panel("game/gameOver")->active_self());
}

// --- game over ---

struct game_over : screens {
  void make() {
    build_screens();
    s_revive = element("s_revive", panel("game/gameOver"));
    s_restart = element("s_restart", panel("game/gameOver"));
    add_before_create<ui_gameOver>(panel("game/gameOver"), [&](ui_gameOver& u) {
      u.s_revive = s_revive;
      u.s_restart = s_restart;
    });
    // Any object serves as the revive point; the tests only need saveTrans to be set or null.
    point = rt.create("floor_piece");
  }
  // Which group shows after a game over.
  const char* offered() {
    // Not a mere query: it moves play to over, which opens the screen and makes it choose a group.
    // Tests must bring play back before asking again. Exactly one group may show, hence the
    // inequality.
    g->set_st_play(en_play::over);
    const bool rv = s_revive->active_self(), rs = s_restart->active_self();
    EXPECT_NE(rv, rs);
    return rv ? "revive" : "restart";
  }
  eng::object *s_revive = nullptr, *s_restart = nullptr, *point = nullptr;
};

TEST_F(game_over, one_revive_per_entry_into_the_game_state) {
  make();
  // Entering the game state is what grants the one life, so it comes before the first game over
  // and is not repeated in this test.
  g->set_st_game(en_game::game);
  hero::instance->saveTrans = point;
  EXPECT_STREQ(offered(), "revive");
  g->revive();
  EXPECT_STREQ(offered(), "restart");  // the second game over after a revive
  g->revive();                         // (the test's own way back to play)
  g->reset();                          // a restart does not grant the life again
  // The point is set again after the reset, so that the restart offer can only come from the
  // missing life and not from a missing point.
  hero::instance->saveTrans = point;
  EXPECT_STREQ(offered(), "restart");
}

TEST_F(game_over, no_revive_point_offers_the_restart_and_the_switch_offers_the_revive) {
  make();
  g->set_st_game(en_game::game);
  hero::instance->saveTrans = nullptr;
  EXPECT_STREQ(offered(), "restart");
  // Play and panel are put back by hand, so the next offered() is a new game over with a new
  // opening of the screen.
  g->set_st_play(en_play::play);
  panel("game/gameOver")->set_active(false);
  g->bl_reviveTest = true;
  // No life is left and a point exists, so the switch alone accounts for the revive offer.
  game::life = 0;
  hero::instance->saveTrans = point;
  EXPECT_STREQ(offered(), "revive");
}

// Readiness is a plain field, and showing a video only records its code. No reward follows by
// itself, which is why play is still over after the first click.
struct test_ads : ads_manager {
  bool ready = false;
  std::vector<std::string> shown;
  bool rewardAdIsReady() override { return ready; }
  void showRewardAd(const std::string& code) override { shown.push_back(code); }
};

TEST_F(game_over, the_revive_control_with_and_without_the_test_switch) {
  make();
  auto* ads = rt.create("ads")->add_component<test_ads>();
  auto* bt = rt.create("bt_revive")->add_component<bt_revive>();
  g->set_st_game(en_game::game);
  g->set_st_play(en_play::over);
  bt->onClick();
  EXPECT_EQ(ads->shown, strings{"revive"});
  EXPECT_EQ(g->st_play(), en_play::over);
  // With the switch on, the control revives directly: play is back at once and the list of shown
  // videos stays at one.
  g->bl_reviveTest = true;
  bt->onClick();
  EXPECT_EQ(g->st_play(), en_play::play);
  EXPECT_EQ(ads->shown.size(), 1u);
}

TEST_F(game_over, video_readiness_keeps_its_objects_until_the_first_change) {
  make();
  auto* ads = rt.create("ads")->add_component<test_ads>();
  eng::object* normal = element("normal");
  eng::object* loading = element("loading");
  eng::object* wifi = element("wifi");
  // The source below captures this local by reference, so changing it changes the network for the
  // next frame. The source must be removed before the test returns, or it would read a dead
  // variable.
  bool net = false;
  network_reach::set_source([&] { return net; });
  add_before_create<rewardIsReadyChecker>(rt.create("checker"), [&](rewardIsReadyChecker& c) {
    c.normal = normal;
    c.loading = loading;
    c.wifi = wifi;
  });
  // The order is wifi, loading, normal. All three start active, so three times true means that the
  // checker has not switched anything yet.
  auto shown = [&] { return std::vector<bool>{wifi->active_self(), loading->active_self(), normal->active_self()}; };
  frames(2);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));  // no network first: nothing switched
  net = true;
  frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
  ads->ready = true;
  frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
  net = false;
  frames(1);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
  network_reach::set_source({});
}

// --- boost bar ---

TEST_F(screens, the_boost_bar_is_in_plus_colour_only_while_it_fills) {
  build_screens();
  eng::object* bar = element("boost");
  ui_access::set_size(bar, {300, 24});
  ui_access::set_color(bar, {0.2f, 0.6f, 1, 1});
  const eng::color plus{1, 0.8f, 0, 1};
  add_before_create<ui_boostBar>(rt.create("boost_bar"), [&](ui_boostBar& b) {
    b.rt = bar;
    b.img = bar;
    b.plusColor = plus;
  });
  hero* h = hero::instance;
  // With a full time of 3 the width is 300 * timer / 3, so 1.5 gives 150 and 1 gives 100.
  h->boostTime = 3;
  struct row {
    const char* name;
    float timer;
    bool plus;
    float width;
  };
  // The rows depend on their order, because the colour comes from comparing the timer with the
  // frame before. Going from 1 to 3 is filling even though the bar ends full; a second 3 is no
  // rise, so the plus colour goes away.
  const row rows[] = {{"empty", 0, false, 0},
                      {"filling", 1.5f, true, 150},
                      {"draining", 1, false, 100},
                      {"refilled to full", 3, true, 300},
                      {"staying full", 3, false, 300}};
  for (const row& r : rows) {
    h->set_boostTimer(r.timer);
    frames(1);
    EXPECT_EQ(ui_access::color(bar) == plus, r.plus) << r.name;
    EXPECT_FLOAT_EQ(ui_access::size(bar).x, r.width) << r.name;
    EXPECT_FLOAT_EQ(ui_access::size(bar).y, 24) << r.name;
  }
}

// --- clear ---

TEST_F(screens, the_clear_screen_shows_time_objects_and_the_new_record_only_when_they_apply) {
  build_screens();
  eng::object* time = element("time", panel("clear"));
  eng::object* rec = element("new", panel("clear"));
  ui_clear* uc = add_before_create<ui_clear>(panel("clear"), [&](ui_clear& c) {
    c.ar_timeRaceObj = {time};
    c.obj_newScore = rec;
  });
  // Stage 3 has no time attack, so neither the time objects nor the record may show, although no
  // time is stored for it.
  g->changeStage(3);
  play_and_clear();
  EXPECT_FALSE(time->active_self());
  EXPECT_FALSE(rec->active_self());
  // Leaves the clear screen, so that the second run opens it anew and its objects are chosen
  // again.
  uc->next();
  eng::prefs().set_int("bestStage", 21);
  g->changeStage(10);
  play_and_clear();
  EXPECT_TRUE(time->active_self());
  EXPECT_TRUE(rec->active_self());  // no record yet: every time is one
  uc->next();
  EXPECT_EQ(g->st_game(), en_game::main);
}

// --- option pictures ---

TEST_F(screens, option_pictures_follow_the_stored_options_every_frame) {
  build_screens();
  eng::object* s_img = element("sound_img");
  eng::object* v_img = element("vib_img");
  auto* s = rt.create("bt_sound")->add_component<bt_sound>();
  s->img = s_img;
  // The first picture is for on and the second for off; the same holds for the vibration control
  // below.
  s->ar_sprite = {"ui/icons/sound_on.png", "ui/icons/sound_off.png"};
  auto* v = rt.create("bt_vib")->add_component<bt_vib>();
  v->img = v_img;
  v->ar_sprite = {"ui/icons/vib_on.png", "ui/icons/vib_off.png"};
  frames(1);
  EXPECT_EQ(sprite(s_img), "ui/icons/sound_on.png");  // first launch: both on
  EXPECT_EQ(sprite(v_img), "ui/icons/vib_on.png");
  eng::prefs().set_int("option_sound", 2);  // any value but 1 is off
  eng::prefs().set_int("option_vib", 0);
  frames(1);
  EXPECT_EQ(sprite(s_img), "ui/icons/sound_off.png");
  EXPECT_EQ(sprite(v_img), "ui/icons/vib_off.png");
  // Erasing removes the keys themselves, and a missing option reads as on, as at a first launch.
  eng::prefs().delete_all();  // all progress erased elsewhere
  frames(1);
  EXPECT_EQ(sprite(s_img), "ui/icons/sound_on.png");
  EXPECT_EQ(sprite(v_img), "ui/icons/vib_on.png");
}

// --- tutorial ---

TEST_F(screens, the_tutorial_sets_the_game_state_first_then_opens_its_panels) {
  build_screens();
  tut_manager::instance->tut0();
  // The order matters: the state change opens the game panel and closes the main one, and only
  // then may the tutorial put its own panels on top.
  EXPECT_EQ(game_journal(), (strings{"tut0", "open game", "close main", "open rayCover", "open tut0_first"}));
  EXPECT_TRUE(tut_manager::nowTut);
  EXPECT_TRUE(hero::instance->bl_moveLock);
  frames(3);
  EXPECT_TRUE(tut_manager::nowTut);  // it waits for its step
  EXPECT_TRUE(panel("rayCover")->active_self());
}

TEST_F(screens, a_press_with_mouse_down_step_releases_the_hero_and_closes_the_cover) {
  build_screens();
  tut_manager* tm = tut_manager::instance;
  tm->tut0();
  frames(1);
  // mouseDownStep is still false, so this press must not advance the tutorial. It is released
  // afterwards so that the next press counts as a new one.
  press();
  frames(1);
  EXPECT_EQ(tm->step, 0);  // not armed: a press does nothing
  release();
  // Arms a single press: the flag is false again once the press has been taken, and ending the
  // tutorial brings step back to 0.
  tm->mouseDownStep = true;
  frames(1);
  press();
  frames(1);
  EXPECT_FALSE(tm->mouseDownStep);
  EXPECT_FALSE(tut_manager::nowTut);
  EXPECT_FALSE(hero::instance->bl_moveLock);
  EXPECT_FALSE(panel("rayCover")->active_self());
  EXPECT_TRUE(panel("tut0_first")->active_self());  // the panel closes itself
  EXPECT_EQ(tm->step, 0);
}

TEST_F(screens, two_steps_in_one_frame_still_end_the_tutorial) {
  build_screens();
  tut_manager* tm = tut_manager::instance;
  tm->tut0();
  // Both steps arrive before the routine gets a frame, so it never sees the state between them. A
  // wait for exactly one step would miss it and leave the hero locked under the cover.
  tm->nextStep();
  tm->nextStep();
  frames(1);
  EXPECT_FALSE(tut_manager::nowTut);
  EXPECT_FALSE(hero::instance->bl_moveLock);
  EXPECT_FALSE(panel("rayCover")->active_self());
}

TEST_F(screens, the_tutorial_pause_holds_until_resume_and_its_routine_still_runs) {
  build_screens();
  tut_manager* tm = tut_manager::instance;
  tm->tut0();
  tm->pause();
  frames(5);
  EXPECT_EQ(rt.time().time_scale, 0);
  tm->nextStep();
  frames(1);
  EXPECT_FALSE(tut_manager::nowTut);  // the routine waits for ends of frames, not for game time
  // Ending the tutorial does not restart the clock; the time scale stays 0 until resume() is
  // called.
  EXPECT_EQ(rt.time().time_scale, 0);
  tm->resume();
  EXPECT_EQ(rt.time().time_scale, 1);
}

}  // namespace
