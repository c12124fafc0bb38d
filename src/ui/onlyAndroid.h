#pragma once
// Keeps its object on Android only: elsewhere, at its start step, the object is deactivated (or
// destroyed with bl_destroy). The desktop counts as Android.
#include "engine/core/component.h"

class onlyAndroid : public eng::component {
 public:
  bool bl_destroy = false;  // destroy the object instead of deactivating it

  void on_start() override;
  void visit(eng::field_visitor& v) override;
};
