#pragma once
// The first-stage tutorial. The least the game flow needs: the stored mark and the start, which puts
// the game into the driving state at once.
#include "engine/core/component.h"

class tut_manager : public eng::component {
 public:
  static tut_manager* instance;
  bool nowTut = false;  // the tutorial is running
  int step = 0;         // progress of the tutorial; reaching 1 ends it and releases the hero

  // Stored "tut0clear" is set (1): the tutorial is not started at launch.
  static bool tut0clear();
  // Starts the first-stage tutorial.
  virtual void tut0();
  // The tutorial panel's control: the tutorial moves on by one step.
  void nextStep() { ++step; }

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::routine tutorial();
};
