#pragma once
// Keeps its object at the target's world position, each frame.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class follow : public eng::component {
 public:
  eng::ref<eng::object> target;  // object followed

  void on_frame() override;
  void visit(eng::field_visitor& v) override;
};
