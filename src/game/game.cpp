/*
 * Takes a stage from menu to driving to cleared, with a separate play/over flag for a crash.
 * set_st_game and set_st_play ignore a repeat of the current value and carry out the side effects
 * of a new one: panels, sound, hero, camera, progress. Best stage and best times are read from and
 * written to the preference store at each access, and currentStage() decides the chapter, the
 * colours and the best-time key. reset() prepares world, clock, colours and bend for the current
 * stage, so the stage has to be set before it is called.
 */
#include "src/game/game.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/platform/device_locale.h"
#include "engine/prefs/pref_store.h"
#include "engine/render/light.h"
#include "engine/render/world_bend.h"
#include "src/audio/sound_manager.h"
#include "src/camera/cam.h"
#include "src/camera/cam_game.h"
#include "src/data/pref_keys.h"
#include "src/game/tut_manager.h"
#include "src/hero/hero.h"
#include "src/services/service_manager.h"
#include "src/ui/ui_manager.h"
#include "src/ui/ui_stageBar.h"
#include "src/world/map.h"
#include "src/world/stage_range.h"

BD_REGISTER_COMPONENT(game);

game* game::instance = nullptr;
int game::life = 0;
int game::lifeForOneTime = 1;

namespace {
void open_panel(const char* path) {
  if (ui_manager::instance) ui_manager::instance->open(path);
}
void close_panel(const char* path) {
  if (ui_manager::instance) ui_manager::instance->close(path);
}
void play_sound(const char* name) {
  if (sound_manager::instance[0]) sound_manager::instance[0]->playOneShot(name);
}
void setup_stage_bar(int stage) {
  if (ui_stageBar::instance) ui_stageBar::instance->setup(stage);
}
}  // namespace

// --- stored properties ---

int game::bestStage() const {
  const int v = eng::prefs().get_int(pref_keys::best_stage, pref_keys::best_stage_default);
  if (stage_in_range(v)) return v;
  // An edited or damaged store: play from the first stage, and say so once per value.
  static int logged = 0;
  if (v != logged)
    eng::log("game", "stored bestStage ", v, " is outside ", stage_min, "..", stage_max, "; using ",
             pref_keys::best_stage_default);
  logged = v;
  return pref_keys::best_stage_default;
}
void game::set_bestStage(int v) {
  if (!stage_in_range(v)) return eng::log("game", "bestStage ", v, " is outside ", stage_min, "..", stage_max, "; not stored");
  eng::prefs().set_int(pref_keys::best_stage, v);
}

int game::currentStage() const {
  // 0 means no stage was chosen, so the best stage is played. With everything cleared the best is
  // 51, and this still reads 50.
  const int s = _currentStage != 0 ? _currentStage : bestStage();
  return std::min(s, maxStage());
}

void game::set_currentStage(int v) {
  if (!stage_in_range(v)) {
    eng::log("game", "stage ", v, " is outside ", stage_min, "..", stage_max, "; the stage stays ", currentStage());
    return;
  }
  _currentStage = v;
  // Choosing a stage beyond the best also unlocks it: stage 30 with a best of 12 stores 30.
  if (bestStage() < v) set_bestStage(v);
}

int game::currentChapter() const {
  const int s = currentStage();
  if (s < 0) return 0;
  // Multiples of ten are divided first: stage 10 gives 1 and so chapter 0, stage 20 gives 2 and
  // chapter 1, stage 50 gives 5 and chapter 4. Other stages are used directly: stage 7 gives 6 % 5
  // = 1.
  const int t = s % 10 == 0 ? s / 10 : s;
  return (t - 1) % 5;  // C++ keeps the dividend's sign: stage 0 gives -1
}

int game::currentSkin() const { return eng::prefs().get_int(pref_keys::current_skin, pref_keys::current_skin_default); }
void game::set_currentSkin(int v) { eng::prefs().set_int(pref_keys::current_skin, v); }

float game::bestTimeScore() const {
  const std::string text =
      eng::prefs().get_text(pref_keys::time_score(currentStage()), pref_keys::time_score_default);
  double v = 0;
  // A time stored under another locale still reads back; anything else counts as no record.
  if (!eng::parse_float_any(text, eng::device_number_format(), v)) return 0;
  return float(v);
}

void game::set_bestTimeScore(float v) {
  eng::prefs().set_text(pref_keys::time_score(currentStage()), eng::format_fixed(v, 2, eng::device_number_format()));
}

bool game::wasRate() const { return eng::prefs().get_int(pref_keys::was_rate, pref_keys::was_rate_default) == 1; }
void game::set_wasRate(bool v) { eng::prefs().set_int(pref_keys::was_rate, v ? 1 : 0); }

// --- transitions ---

void game::set_st_game(en_game v) {
  if (v == _st_game) return;
  // Stored before the side effects run: the bend routine started below loops only while the state
  // reads clear.
  _st_game = v;
  switch (v) {
    case en_game::clear:
      play_sound("clear");
      // Must come before advanceStage: the best time is keyed by the current stage, so the time of
      // stage 10 would otherwise be compared and stored under "timeScore11".
      if (bl_timeRace) settleTimeAttack();
      // A replay of an older stage does not advance. Neither does stage 50 once the best is 51, as
      // the current stage then reads 50.
      if (currentStage() == bestStage()) advanceStage();
      open_panel("clear");
      close_panel("game");
      if (hero::instance) hero::instance->clear();
      if (cam_game::instance) cam_game::instance->set_st_state(en_state::clear);
      start_routine(recoverWorldBendTween());
      break;
    case en_game::game:
      wasFirstClear = false;
      life = lifeForOneTime;
      open_panel("game");
      close_panel("main");
      break;
    case en_game::main:
      // Works on the stage that clearing may have advanced to, so the menu already shows the next
      // stage's world and colours.
      reset();
      open_panel("main");
      close_panel("game");
      close_panel("clear");
      setup_stage_bar(currentStage());
      checkRatePrompt();
      // reset() does not set the play flag itself; without this call a return after a crash would
      // stay over, and the next crash would be ignored as a repeat.
      set_st_play(en_play::play);
      break;
  }
}

void game::set_st_play(en_play v) {
  if (v == _st_play) return;
  _st_play = v;
  if (v == en_play::over) {
    play_sound("over2");
    open_panel("game/gameOver");
    if (cam_game::instance) cam_game::instance->set_st_state(en_state::gameOver);
  }
}

void game::settleTimeAttack() {
  bl_timeRaceCheck = false;
  const float best = bestTimeScore();
  // No record reads as 0, which no time can beat, so a best below 1 second accepts the first
  // result.
  if (timeScore < best || best < 1.0f) {
    if (service_manager::instance) service_manager::instance->reportScore_timeRace(currentStage());
    set_bestTimeScore(timeScore);
    bl_timeRaceNewScore = true;
  }
}

void game::advanceStage() {
  wasFirstClear = true;
  set_currentStage(std::min(currentStage(), maxStage()) + 1);
  if (service_manager::instance) service_manager::instance->reportScore_clear();
}

void game::checkRatePrompt() {
  // The best stage has already moved on by now: clearing stage 10 makes it 11, and 11 % 10 is 1,
  // so the prompt follows the first clear of a tenth stage.
  if (!wasRate() && wasFirstClear && bestStage() % 10 == 1) open_panel("pop_rate");
}

// --- operations ---

void game::changeStage(int n) {
  // Tested here as well because set_currentStage reports nothing back; without it a refused stage
  // would still reset the running one.
  if (!stage_in_range(n)) {
    eng::log("game", "stage ", n, " is outside ", stage_min, "..", stage_max, "; the stage stays ", currentStage());
    return;
  }
  set_currentStage(n);
  reset();
  setStageColor(currentChapter());
}

// Does not itself touch the game state, the play flag, life or wasFirstClear; those belong to the
// transitions.
void game::reset() {
  timeScore = 0;
  timeClock = 0;
  bl_timeRaceCheck = false;
  bl_timeRaceNewScore = false;
  if (map::instance) map::instance->reset();
  if (hero::instance) hero::instance->reset();
  setStageColor(currentChapter());
  if (cam_game::instance) cam_game::instance->reset();
  setup_stage_bar(currentStage());
  CheckCamMode();
}

void game::revive() {
  // Back to play, so the time-attack clock can go on from where it stopped; the time is not reset
  // here. life is lowered without a check, so the caller decides whether a revive is left.
  set_st_play(en_play::play);
  --life;
  if (hero::instance) hero::instance->revive();
  close_panel("game/gameOver");
  if (cam_game::instance) cam_game::instance->reset();
}

void game::setStageColor(int n) {
  if (n < 0) return;
  // Both lists are checked up front, so background and lights change together or not at all.
  if (std::size_t(n) >= ar_stageColor.size() || std::size_t(n) >= ar_stageColor2.size()) {
    eng::log("game", "no stage colour for chapter ", n);
    return;
  }
  if (cam::instance) cam::instance->set_background(ar_stageColor[std::size_t(n)]);
  for (auto& l : ar_light)
    if (eng::light* light = l ? l->get_component<eng::light>() : nullptr) light->color = ar_stageColor2[std::size_t(n)];
}

void game::resetAll() {
  // Wipes settings, language and skins along with progress, so the reloaded scene reads the
  // defaults in pref_keys.
  eng::prefs().delete_all();
  eng::rt().load_scene("game");
}

void game::ToggleCamMode() {
  const int v = eng::prefs().get_int(pref_keys::cam_mode, pref_keys::cam_mode_default);
  eng::prefs().set_int(pref_keys::cam_mode, v + 1 >= 2 ? 0 : v + 1);
  CheckCamMode();
}

void game::CheckCamMode() {
  const int v = eng::prefs().get_int(pref_keys::cam_mode, pref_keys::cam_mode_default);
  if ((v == 0 || v == 1) && !ar_camMode_value.empty()) {
    // The list repeats when it is shorter than the run of stages: with 8 entries stage 10 uses (10
    // - 1) % 8 = 1, the second one.
    const int n = int(ar_camMode_value.size());
    const int s = std::min(currentStage(), maxStage());
    // A test stage (below 1) would give a negative index: it uses the first entry.
    const int i = s < 1 ? 0 : (s - 1) % n;
    const eng::vec4 e = ar_camMode_value[std::size_t(i)];
    // Flat mode writes zeros instead of skipping the write, which removes a bend set earlier.
    const float k = v == 0 ? 1.0f : 0.0f;
    auto& bend = eng::world_bend::get();
    bend.bend_x = e.x * k;
    bend.bias_x = e.y * k;
    bend.bend_z = e.z * k;
  }
  if (hero::instance) hero::instance->checkEfSetup();
}

// --- lifecycle ---

void game::on_create() {
  eng::rt().time().target_frame_rate = 60;
  instance = this;
  eng::set_singleton("game", this);
}

void game::on_destroy() {
  if (instance == this) instance = nullptr;
}

void game::on_start() { start_routine(startUp()); }

eng::routine game::startUp() {
  setup_stage_bar(currentStage());
  setStageColor(currentChapter());
  if (map::instance) map::instance->reset();
  if (bestStage() == 1 && !tut_manager::tut0clear() && tut_manager::instance) tut_manager::instance->tut0();
  co_await eng::next_frame();
  CheckCamMode();
  bl_gameLaunched = true;
}

void game::on_frame() {
  if (_st_game == en_game::game && bl_timeRaceCheck && _st_play == en_play::play) {
    // Summed in double: adding 1/60 s into a float drifts by hundredths of a second over a few minutes.
    // A value written into timeScore from outside (a script) carries on from there.
    if (timeScore != float(timeClock)) timeClock = timeScore;
    timeClock += eng::game_time().delta;
    timeScore = float(timeClock);
  }
}

eng::routine game::recoverWorldBendTween() {
  const float speed = 1;
  auto& bend = eng::world_bend::get();
  // Ends by itself when the state leaves clear, so the bend that reset() writes for the menu is
  // not overwritten.
  while (_st_game == en_game::clear) {
    const float dt = eng::game_time().delta;
    auto recover = [&](float b, float rise) {
      // Within 0.2 of zero the value snaps to 0. A negative bend climbs by speed * dt * rise: with
      // a frame of 1/60 s that is 0.025 for bend_x and about 0.117 for bend_z.
      if (b > 0.2f * speed) return b - speed;
      if (b < -0.2f * speed) return b + speed * dt * rise;
      return 0.0f;
    };
    bend.bend_x = recover(bend.bend_x, 1.5f);
    bend.bend_z = recover(bend.bend_z, 7.0f);
    co_await eng::next_frame();
  }
}

void game::visit(eng::field_visitor& v) {
  v("ar_camMode_value", ar_camMode_value);
  v("ar_stageColor", ar_stageColor);
  v("ar_stageColor2", ar_stageColor2);
  v("ar_bottomMat", ar_bottomMat);
  v("bottomTopMat", bottomTopMat);
  v("ar_light", ar_light);
  // Exposed raw: writing _currentStage here skips the range check and the raising of the best
  // stage that the currentStage property goes through.
  v("_currentStage", _currentStage);
  v("bl_timeRace", bl_timeRace);
  v("bl_timeRaceCheck", bl_timeRaceCheck);
  v("bl_timeRaceNewScore", bl_timeRaceNewScore);
  v("timeScore", timeScore);
  v("timeClock", timeClock);
  v("wasFirstClear", wasFirstClear);
  v("bl_reviveTest", bl_reviveTest);
  v("bl_gameLaunched", bl_gameLaunched);
  v.prop("life", [] { return life; }, [](int n) { life = n; });
  v.prop("lifeForOneTime", [] { return lifeForOneTime; }, [](int n) { lifeForOneTime = n; });
  v.prop("maxStage", [] { return maxStage(); });
  v.prop("bestStage", [this] { return bestStage(); }, [this](int n) { set_bestStage(n); });
  v.prop("currentStage", [this] { return currentStage(); }, [this](int n) { set_currentStage(n); });
  v.prop("currentChapter", [this] { return currentChapter(); });
  v.prop("currentSkin", [this] { return currentSkin(); }, [this](int n) { set_currentSkin(n); });
  v.prop("bestTimeScore", [this] { return bestTimeScore(); }, [this](float f) { set_bestTimeScore(f); });
  v.prop("wasRate", [this] { return wasRate(); }, [this](bool b) { set_wasRate(b); });
  v.prop("st_game", [this] { return st_game(); }, [this](en_game s) { set_st_game(s); });
  v.prop("st_play", [this] { return st_play(); }, [this](en_play s) { set_st_play(s); });
  v.op("changeStage", [this](int n) { changeStage(n); });
  v.op("reset", [this] { reset(); });
  v.op("revive", [this] { revive(); });
  v.op("setStateMain", [this] { setStateMain(); });
  v.op("gameOver", [this] { gameOver(); });
  v.op("setReviveTest", [this] { setReviveTest(); });
  v.op("setWasRate", [this] { setWasRate(); });
  v.op("checkStageColor", [this] { checkStageColor(); });
  v.op("setStageColor", [this](int n) { setStageColor(n); });
  v.op("resetAll", [this] { resetAll(); });
  v.op("ToggleCamMode", [this] { ToggleCamMode(); });
  v.op("CheckCamMode", [this] { CheckCamMode(); });
}
