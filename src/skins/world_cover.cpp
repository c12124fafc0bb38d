#include "src/skins/world_cover.h"

#include "engine/core/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"

BD_REGISTER_COMPONENT(world_cover);

void world_cover::on_enable() {
  covered_.clear();
  // A copy: switching a camera off takes it out of the list being read.
  const std::vector<eng::camera*> cams = eng::render_world::get().cameras();
  for (eng::camera* c : cams) {
    if (c->over_ui || !c->enabled()) continue;
    covered_.emplace_back(c);
    c->set_enabled(false);
  }
}

void world_cover::on_disable() {
  for (auto& c : covered_)
    if (c) c->set_enabled(true);
  covered_.clear();
}

void world_cover::visit(eng::field_visitor& v) {
  v.prop("covered", [this] { return int(covered_.size()); });
}
