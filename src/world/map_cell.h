#pragma once
// A floor cell: its first child is the floor piece the hero drives on. Before its first frame the cell
// adds a thin cap above the floor piece (seen, never touched) and dresses both in the chapter's look.
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class mesh_renderer;
}

class map_cell : public eng::component {
 public:
  eng::ref<eng::object> gbj_bottom;      // the floor piece: the cell's first child
  eng::ref<eng::mesh_renderer> mr;       // the floor piece's mesh renderer

  void on_start() override;
  void visit(eng::field_visitor& v) override;
};
