#include "src/world/map.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"
#include "src/game/game.h"

BD_REGISTER_COMPONENT(map);

map* map::instance = nullptr;

void map::on_create() {
  instance = this;
  eng::set_singleton("map", this);
}

void map::on_destroy() {
  if (instance == this) instance = nullptr;
}

void map::reset() {
  if (game::instance) game::instance->bl_timeRace = game::instance->currentStage() % 10 == 0;
}

void map::visit(eng::field_visitor& v) { v.op("reset", [this] { reset(); }); }
