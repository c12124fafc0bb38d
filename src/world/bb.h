#pragma once
// A floor block of any height with its own cap: before its first frame it takes the chapter's floor
// material and keeps its cap 0.1 thick whatever height the block is scaled to.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class mesh_renderer;
}

class bb : public eng::component {
 public:
  eng::ref<eng::mesh_renderer> mr;  // mesh renderer of the block
  eng::ref<eng::object> tr_top;     // its cap, a child of the block

  void on_start() override;
  void visit(eng::field_visitor& v) override;
};
