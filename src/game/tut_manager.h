#pragma once
// The first-stage tutorial. On a fresh start the game drops straight into stage 1; the tutorial covers
// the screen so that touches do not reach the game, shows its first panel, and when it is advanced to
// its first step it releases the hero and hands control to the player.
#include "engine/core/component.h"

class tut_manager : public eng::component {
 public:
  static tut_manager* instance;  // the scene's tutorial manager
  static bool nowTut;            // the tutorial is running (read by the hero and the in-stage pause)
  int step = 0;                  // progress of the tutorial; reaching 1 ends it and releases the hero
  bool mouseDownStep = false;    // the next press anywhere advances step by one and clears this flag

  // Stored "tut0clear" is set (1): the tutorial is not started at launch.
  static bool tut0clear();
  // Starts the first-stage tutorial: the game enters its driving state, then the tutorial routine.
  virtual void tut0();
  // The tutorial panel's control: the tutorial moves on by one step.
  void nextStep() { ++step; }
  // The touch cover was clicked: the same as the press-anywhere step while it is armed. A mouse press
  // on the cover belongs to the UI and never reaches the input the step watches; a touch already took
  // the step when it went down, so its click does nothing more.
  void coverStep();
  // Time scale 0: physics, frame time and scaled waits stop (the tutorial routine still runs).
  void pause();
  // Time scale 1.
  void resume();

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::routine tutorial();
};
