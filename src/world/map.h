#pragma once
// The stage world builder. This is the least the game flow needs (the rebuild); the layout and
// generation build on it.
#include "engine/core/component.h"

class map : public eng::component {
 public:
  static map* instance;

  // Removes the current stage world and builds the current stage again.
  virtual void reset();

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
