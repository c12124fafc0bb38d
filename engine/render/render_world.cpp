/*
 * Keeps the lists of live components a frame is built from. Each component's slot holds its index
 * in its list, so leaving needs no search; add_to sets the index and remove_from corrects it for
 * entries that move. Painters have no slot and are searched for instead.
 */
#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace eng {

render_slot& render_world::slot_of(camera* c) { return c->slot_; }
render_slot& render_world::slot_of(light* l) { return l->slot_; }
render_slot& render_world::slot_of(mesh_renderer* m) { return m->slot_; }
render_slot& render_world::slot_of(particle_system* p) { return p->slot_; }

template <class T>
void render_world::remove_from(std::vector<T*>& v, T* x, render_slot& s) {
  const int i = s.index;
  // An unlisted slot, or an index that holds another component, changes nothing, so removing twice
  // does no harm.
  if (i < 0 || std::size_t(i) >= v.size() || v[std::size_t(i)] != x) return;
  // Cameras and lights keep their order (equal depths draw in the order enabled; the first directional
  // light casts the shadow); meshes and particle systems swap with the last.
  if constexpr (std::is_same_v<T, camera> || std::is_same_v<T, light>) {
    v.erase(v.begin() + i);
    for (std::size_t k = std::size_t(i); k < v.size(); ++k) slot_of(v[k]).index = int(k);
  } else {
    // Removing index 1 of a, b, c, d leaves a, d, c.
    v[std::size_t(i)] = v.back();
    slot_of(v[std::size_t(i)]).index = i;
    v.pop_back();
  }
  // Must follow the swap, which writes i into this same slot when x is last.
  s.index = -1;
  s.world = nullptr;
  ++version_;
}

template void render_world::remove_from(std::vector<camera*>&, camera*, render_slot&);
template void render_world::remove_from(std::vector<light*>&, light*, render_slot&);
template void render_world::remove_from(std::vector<mesh_renderer*>&, mesh_renderer*, render_slot&);
template void render_world::remove_from(std::vector<particle_system*>&, particle_system*, render_slot&);

void render_world::add_painter(overlay_painter* p) {
  if (p && std::find(painters_.begin(), painters_.end(), p) == painters_.end()) painters_.push_back(p);
}

void render_world::remove_painter(overlay_painter* p) { std::erase(painters_, p); }

// Needs a current runtime; find() copes with none.
render_world& render_world::get() { return runtime::current()->service<render_world>(); }

render_world* render_world::find() {
  runtime* r = runtime::current();
  return r ? r->find_service<render_world>() : nullptr;
}

}  // namespace eng
