#pragma once
// A control that quits the application.
#include "engine/core/component.h"

class ui_quit : public eng::component {
 public:
  // Quits the application (the window closes at the end of the frame).
  void quit();

  void visit(eng::field_visitor& v) override;
};
