#pragma once
// A spawn marker that takes an instance of a template from the object pool at its own spot and with
// its own rotation, the moment it is created.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"

class pre_spawn : public eng::component {
 public:
  eng::template_ref pre;          // what to take from the pool
  eng::ref<eng::object> parent;   // parent of the instance
  eng::ref<eng::object> target;   // when parent is none: the instance goes under target's parent

  void on_create() override;
  void visit(eng::field_visitor& v) override;
};
