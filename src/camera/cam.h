#pragma once
// The game camera itself: shakes on impacts; game colours its background per chapter.
#include "engine/core/component.h"
#include "engine/core/math.h"

class cam : public eng::component {
 public:
  static cam* instance;
  eng::color background{0, 0, 0, 1};  // the background colour the camera shows

  // Sets the rendering camera's background colour.
  virtual void set_background(eng::color c);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
