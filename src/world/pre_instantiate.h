#pragma once
// A spawn marker that clones a template at its own spot the moment it is created.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"

class pre_instantiate : public eng::component {
 public:
  eng::template_ref pre;          // what to clone
  eng::ref<eng::object> parent;   // parent of the clone; none: the marker's own parent

  void on_create() override;
  void visit(eng::field_visitor& v) override;
};
