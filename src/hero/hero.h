#pragma once
// The player's vehicle. This is the least the game flow needs (its outcome operations); the driving
// model, contacts and appearance build on it.
#include "engine/core/component.h"

class hero : public eng::component {
 public:
  static hero* instance;

  // Switches the hero to its cleared behaviour (the automatic drive through the clear zone).
  virtual void clear();
  // Puts the hero back at its last revive point.
  virtual void revive();
  // Puts the hero back at its start pose and forgets its revive point.
  virtual void reset();
  // Refreshes the skin effects for the current camera mode.
  virtual void checkEfSetup();

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
