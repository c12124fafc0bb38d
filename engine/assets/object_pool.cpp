/*
 * Keeps two lists per template, idle instances and lent ones, keyed by the template's address. A
 * take moves an idle instance to the lent list, or clones the template when none is idle; a
 * give-back does the reverse, finding the lists through the instance's source template. Entries
 * whose reference has gone empty are pruned on a take and skipped by the counts.
 */
#include "engine/assets/object_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace eng {

namespace {
// Marks an object as belonging to the pool (compared by address only).
char g_pool_mark;
}  // namespace

object_pool& object_pool::get() { return runtime::current()->service<object_pool>(); }

object& object_pool::storage() {
  if (!storage_) {
    // An inactive holder below the scene root: it goes with the scene, and its contents never act.
    object* s = runtime::current()->create("(pool)");
    s->set_active(false);
    storage_.reset(s);
  }
  return *storage_;
}

void object_pool::prune(std::vector<ref<object>>& v) {
  v.erase(std::remove_if(v.begin(), v.end(), [](const ref<object>& r) { return !r; }), v.end());
}

object* object_pool::take(const object* proto, vec3 position, quat rotation, object* parent) {
  if (!proto) return nullptr;
  runtime& rt = *runtime::current();
  slot& s = slots_[proto];
  prune(s.free);
  object* o = nullptr;
  if (!s.free.empty()) {
    o = s.free.back().get();
    s.free.pop_back();
    // Parent, scale and place are set while the instance is still inactive, so hooks run by
    // set_active(true) see it in its new position, not where it was last used.
    o->set_parent(parent ? parent : &rt.scene_root(), false);
    o->set_local_scale(proto->local_scale());
    o->set_position(position);
    o->set_rotation(rotation);
    o->set_active(true);
  } else {
    o = rt.instantiate(*proto, position, rotation, parent);
    o->pool_tag = &g_pool_mark;
  }
  // Drops lent instances that died without being given back, so the list does not grow with them.
  prune(s.lent);
  s.lent.emplace_back(o);
  return o;
}

void object_pool::give_back(object* o) {
  if (!o) return;
  if (o->pool_tag != &g_pool_mark) {
    log("pool", "'", o->name(), "' did not come from the pool; destroying it");
    runtime::current()->destroy(o);
    return;
  }
  auto it = slots_.find(o->source_template());
  if (it == slots_.end()) return;
  slot& s = it->second;
  // The tag stays on idle instances too, so only the lent list tells whether this one is out.
  auto lent = std::find_if(s.lent.begin(), s.lent.end(), [o](const ref<object>& r) { return r.get() == o; });
  if (lent == s.lent.end()) return;  // already back
  s.lent.erase(lent);
  o->set_active(false);
  o->set_parent(&storage(), false);
  s.free.emplace_back(o);
}

std::size_t object_pool::free_count(const object* proto) const {
  auto it = slots_.find(proto);
  if (it == slots_.end()) return 0;
  return std::size_t(std::count_if(it->second.free.begin(), it->second.free.end(), [](auto& r) { return bool(r); }));
}

std::size_t object_pool::lent_count(const object* proto) const {
  auto it = slots_.find(proto);
  if (it == slots_.end()) return 0;
  return std::size_t(std::count_if(it->second.lent.begin(), it->second.lent.end(), [](auto& r) { return bool(r); }));
}

}  // namespace eng
