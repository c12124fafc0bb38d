#pragma once
// A column marker: before its first frame (after its segment is placed and mirrored) it takes the
// chapter's column from the pool, 0.5 below the marker and with its rotation, under map's box_column.
#include "engine/core/component.h"

class column_loader : public eng::component {
 public:
  void on_start() override;
  void visit(eng::field_visitor& v) override { (void)v; }
};
