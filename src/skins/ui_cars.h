#pragma once
// The garage panel "main/cars": one item per skin in a horizontally scrolling grid, each with a
// turning 3D model of its car drawn above it by the camera of the layer `layerName_3d`. The models
// sit d3_list_space apart along the x of box_3d, which follows the scrolled grid one model step per
// grid step.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_rect.h"

class skinList;

class ui_cars : public eng::component {
 public:
  static ui_cars* instance;  // the garage, once its panel was first shown

  eng::template_ref pre_skinList;               // the item template
  eng::ref<eng::layout_group> ui_grid;          // the grid of items, one row
  eng::ref<eng::ui_rect> ui_scroll_contents;    // the scrolled content of the grid's scroll view
  eng::ref<eng::object> box_3d;                 // parent of the models
  std::string layerName_3d = "ui_3d";           // render layer of the models
  float ui_list_space = 0;                      // one grid step: cell width + spacing, canvas units (taken at creation)
  float d3_list_space = 2;                      // distance between neighbouring models along box_3d's x, units
  std::vector<eng::ref<skinList>> ar_skinList;  // the items, in catalogue order

  // Builds one item and one turning model per skin of the catalogue.
  void setup();
  // Refreshes every item (skinList::check).
  void checkAllSkinList();

  void on_create() override;
  void on_enable() override;
  void on_disable() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
