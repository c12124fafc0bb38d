#pragma once
// Lets an effect's animation return a chosen object to the pool from an animation event.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class ef_ani : public eng::component {
 public:
  eng::ref<eng::object> destroy_target;  // what ani_destory returns to the pool

  // Returns destroy_target to the pool at once.
  void ani_destory();
  void visit(eng::field_visitor& v) override;
};
