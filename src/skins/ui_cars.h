#pragma once
// The garage panel "main/cars": one item per skin in a horizontally scrolling grid, each with a
// turning 3D model of its car drawn above it.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class skinList;

class ui_cars : public eng::component {
 public:
  static ui_cars* instance;  // the garage, once its panel was first shown

  std::vector<eng::ref<skinList>> ar_skinList;  // the items, in catalogue order

  // Refreshes every item (skinList::check).
  void checkAllSkinList();

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
