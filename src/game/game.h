#pragma once
// The game state machine: main menu, driving, cleared; play or over. Owns stage selection and
// progression (current and best stage, the cap at 50), revives, the time-attack clock and best times,
// the chapter colours and the rate prompt, and starts the game scene up.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"
#include "src/game/game_states.h"

class game : public eng::component {
 public:
  // --- class-level state (lives for the whole run, survives scene reloads) ---
  static game* instance;         // the one game of the scene
  static int life;               // revives left in the current stage attempt
  static int lifeForOneTime;     // revives granted each time a stage is started

  // --- scene data ---
  std::vector<eng::vec4> ar_camMode_value;   // per-stage world-bend values (x bend, x bias, z bend, spare)
  std::vector<eng::color> ar_stageColor;     // camera background colour by chapter
  std::vector<eng::color> ar_stageColor2;    // light colour by chapter
  std::vector<eng::template_ref> ar_bottomMat;  // floor material by chapter
  eng::template_ref bottomTopMat;            // material of every floor cap
  std::vector<eng::ref<eng::object>> ar_light;  // lights recoloured per chapter (objects with a light)

  // --- state ---
  int _currentStage = 0;             // 0: the current stage follows the best stage
  en_game _st_game = en_game::main;
  en_play _st_play = en_play::play;
  bool bl_timeRace = false;          // the stage being played is a time-attack stage
  bool bl_timeRaceCheck = false;     // the time-attack clock is running
  bool bl_timeRaceNewScore = false;  // the last clear set a new best time
  float timeScore = 0;               // seconds of the current attempt (the clock below, as a float)
  double timeClock = 0;              // the time-attack clock's exact sum of frame times, seconds
  bool wasFirstClear = false;        // the last clear was of the best stage
  bool bl_reviveTest = false;        // test switch: revive offered always, granted without a video
  bool bl_gameLaunched = false;      // set one frame after the scene started

  // --- properties (stored ones read and write the preference store at every access) ---
  static constexpr int maxStage() { return 50; }
  int bestStage() const;
  void set_bestStage(int v);
  int currentStage() const;          // capped at 50 on read, no lower cap
  void set_currentStage(int v);      // raises bestStage (uncapped) when v is greater
  int currentChapter() const;        // 0..4 from the current stage; -1 for stage 0
  int currentSkin() const;
  void set_currentSkin(int v);
  float bestTimeScore() const;       // best time of the current stage in seconds; below 1 = no record
  void set_bestTimeScore(float v);
  bool wasRate() const;
  void set_wasRate(bool v);
  en_game st_game() const { return _st_game; }
  void set_st_game(en_game v);
  en_play st_play() const { return _st_play; }
  void set_st_play(en_play v);

  // --- operations ---
  void changeStage(int n);
  void reset();
  void revive();
  void setStateMain() { set_st_game(en_game::main); }
  void gameOver() { set_st_play(en_play::over); }
  void setReviveTest() { bl_reviveTest = true; }
  void setWasRate() { set_wasRate(true); }
  void checkStageColor() { setStageColor(currentChapter()); }
  void setStageColor(int n);
  void resetAll();
  void ToggleCamMode();
  void CheckCamMode();

  void on_create() override;
  void on_start() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::routine startUp();
  eng::routine recoverWorldBendTween();
  void settleTimeAttack();
  void advanceStage();
  void checkRatePrompt();
};
