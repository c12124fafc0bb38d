/*
 * Fills the marker once from the pool: without a game it uses chapter 0, and without a map or a
 * pre_column entry for the chapter it places nothing.
 */
#include "src/world/column_loader.h"

#include "engine/assets/object_pool.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/game/game.h"
#include "src/world/map.h"

BD_REGISTER_COMPONENT(column_loader);

void column_loader::on_start() {
  map* m = map::instance;
  if (!m) return;
  const int c = game::instance ? game::instance->currentChapter() : 0;
  if (c < 0 || std::size_t(c) >= m->pre_column.size()) return;
  const eng::template_ref& t = m->pre_column[std::size_t(c)];
  eng::object_pool::get().take(t, owner()->position() + eng::vec3{0, -0.5f, 0}, owner()->rotation(), m->box_column.get());
}
