/*
 * Each lookup returns a pointer into the game instance's own fields, so use it at once; an unset
 * material gives null like a missing game.
 */
#include "src/world/chapter_look.h"

#include "src/game/game.h"

const eng::template_ref* chapter_floor_material() {
  game* g = game::instance;
  if (!g) return nullptr;
  const int c = g->currentChapter();
  if (c < 0 || std::size_t(c) >= g->ar_bottomMat.size() || !g->ar_bottomMat[std::size_t(c)]) return nullptr;
  return &g->ar_bottomMat[std::size_t(c)];
}

const eng::template_ref* floor_cap_material() {
  game* g = game::instance;
  return g && g->bottomTopMat ? &g->bottomTopMat : nullptr;
}
