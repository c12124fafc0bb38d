#pragma once
// Copies the width and length (x and z scale) of one object onto another before the first frame, so
// that a boost piece sized for the skin box follows it; the target keeps its own height.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class boostCollScale : public eng::component {
 public:
  eng::ref<eng::object> tr_getScale;  // the object whose x and z scale are copied
  eng::ref<eng::object> tr_setScale;  // the object that takes them

  void on_start() override;
  void visit(eng::field_visitor& v) override;
};
