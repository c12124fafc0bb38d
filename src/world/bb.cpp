/*
 * Fits the block's material and cap once, at start; later changes of the block's height are not
 * followed.
 */
#include "src/world/bb.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "src/world/chapter_look.h"

BD_REGISTER_COMPONENT(bb);

void bb::on_start() {
  if (mr) {
    if (const eng::template_ref* m = chapter_floor_material()) mr->material = *m;
  }
  if (eng::object* top = tr_top.get()) {
    const eng::vec3 s = top->local_scale();
    // The parent's scale multiplies the cap's, so a height of 4 needs 0.025 here.
    const float height = owner()->local_scale().y;
    if (height != 0) top->set_local_scale({s.x, 0.1f / height, s.z});
  }
}

void bb::visit(eng::field_visitor& v) {
  v("mr", mr);
  v("tr_top", tr_top);
}
