#include "src/world/map_cell.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "src/world/chapter_look.h"

BD_REGISTER_COMPONENT(map_cell);

namespace {

// A copy of the floor piece as the cell's last child, without its colliders: the cap is drawn but the
// hero never touches it and its ground rays never find it.
eng::object* make_cap(eng::object& cell, const eng::object& floor) {
  eng::object* cap = cell.add_child(floor.name() + "_top");
  cap->set_tag(floor.tag());
  cap->set_layer(floor.layer());
  cap->set_local_rotation(floor.local_rotation());
  const eng::vec3 fs = floor.local_scale();
  cap->set_local_scale({fs.x, 0.1f, fs.z});
  cap->set_local_position({0, 0.1f, 0});
  for (std::size_t i = 0; i < floor.component_count(); ++i) {
    const eng::component* c = floor.component_at(i);
    if (dynamic_cast<const eng::collider*>(c) || !c->type()) continue;
    cap->add_component(c->type()->clone(*c));
  }
  return cap;
}

}  // namespace

void map_cell::on_start() {
  eng::object* floor = owner()->child(0);
  gbj_bottom.reset(floor);
  if (!floor) return;
  mr.reset(floor->get_component<eng::mesh_renderer>());
  eng::object* cap = make_cap(*owner(), *floor);
  if (auto* cap_mr = cap->get_component<eng::mesh_renderer>()) {
    if (const eng::template_ref* m = floor_cap_material()) cap_mr->material = *m;
  }
  if (mr) {
    if (const eng::template_ref* m = chapter_floor_material()) mr->material = *m;
  }
}

void map_cell::visit(eng::field_visitor& v) {
  v("gbj_bottom", gbj_bottom);
  v("mr", mr);
}
