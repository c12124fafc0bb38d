#pragma once
// The game camera itself: shakes on impacts and comes back to rest; game colours its background per
// chapter.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class camera;
}

class cam : public eng::component {
 public:
  static cam* instance;               // the one camera
  eng::ref<eng::camera> camera;       // the rendering camera (scene data)
  eng::vec3 spos{0};                  // local position when created: the rest position of the shake
  eng::color background{0, 0, 0, 1};  // the background colour last set

  // Sets the rendering camera's background colour.
  virtual void set_background(eng::color c);
  // Knocks the camera up to `pow` units off its rest position in its parent's x-y plane; an elastic
  // tween brings it back to rest over 0.4 s.
  void shake(float pow);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
