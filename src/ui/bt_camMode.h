#pragma once
// The camera-mode label: "ON" while the world bends (stored camMode 0), "OFF" otherwise.
#include "engine/core/component.h"
#include "engine/core/ref.h"

class bt_camMode : public eng::component {
 public:
  eng::ref<eng::object> tx;  // the label

  void on_frame() override;
  void visit(eng::field_visitor& v) override;
};
