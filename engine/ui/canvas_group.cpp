/*
 * Registers the group and mask components and exposes the group's settings; buttons look up
 * interactable through their parents.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/component_registry.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(canvas_group, "canvas_group", canvas_group);
BD_REGISTER_COMPONENT_AS(rect_mask, "rect_mask", rect_mask);

void canvas_group::visit(field_visitor& v) {
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocks_raycasts", blocks_raycasts);
}

}  // namespace eng
