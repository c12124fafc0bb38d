#pragma once
// Keeps its object at the target's world position, each physics step.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class followFixed : public eng::component {
 public:
  eng::ref<eng::object> target;  // object followed

  void on_physics_step() override;
  void visit(eng::field_visitor& v) override;
};
