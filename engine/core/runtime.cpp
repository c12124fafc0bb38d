#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace eng {

namespace {
runtime* g_current = nullptr;
}

runtime* runtime::current() { return g_current; }

runtime::runtime() : scheduler_(std::make_unique<scheduler>()) {
  root_holder_ = std::make_unique<object>("(roots)");
  root_holder_->set_live(true);
  root_holder_->refresh_activation();
  scene_root_ = root_holder_->add_child("(scene)");
  persistent_root_ = root_holder_->add_child("(persistent)");
  previous_ = g_current;
  g_current = this;
}

runtime::~runtime() {
  // Tear the scene down with every hook, as a scene unload would.
  for (system* s : systems_) s->before_scene_unload();
  for (std::size_t i = 0; i < scene_root_->child_count(); ++i) destroy(scene_root_->child(i));
  for (std::size_t i = 0; i < persistent_root_->child_count(); ++i) destroy(persistent_root_->child(i));
  flush_destroys();
  root_holder_.reset();
  // Services go last, newest first, after every component that might still call them.
  systems_.clear();
  while (!services_.empty()) services_.pop_back();
  scheduler_.reset();
  g_current = previous_;
}

object* runtime::create(std::string name) { return scene_root_->add_child(std::move(name)); }

object* runtime::find(std::string_view path) const {
  if (object* o = scene_root_->find(path); o && o != scene_root_) return o;
  if (object* o = persistent_root_->find(path); o && o != persistent_root_) return o;
  return nullptr;
}

namespace {
void collect_tag(object* o, std::string_view tag, std::vector<object*>& out) {
  if (!o->active_in_hierarchy()) return;
  if (o->tag() == tag) out.push_back(o);
  for (std::size_t i = 0; i < o->child_count(); ++i) collect_tag(o->child(i), tag, out);
}
std::size_t count_tree(const object* o) {
  std::size_t n = 1;
  for (std::size_t i = 0; i < o->child_count(); ++i) n += count_tree(o->child(i));
  return n;
}
}  // namespace

std::vector<object*> runtime::find_all_with_tag(std::string_view tag) const {
  std::vector<object*> out;
  for (std::size_t i = 0; i < scene_root_->child_count(); ++i) collect_tag(scene_root_->child(i), tag, out);
  for (std::size_t i = 0; i < persistent_root_->child_count(); ++i) collect_tag(persistent_root_->child(i), tag, out);
  return out;
}

std::size_t runtime::live_object_count() const { return count_tree(root_holder_.get()) - 3; }

object* runtime::instantiate(const object& proto, object* parent) {
  auto copy = proto.clone_tree();
  copy->set_source_template(&proto);
  return (parent ? parent : scene_root_)->adopt(std::move(copy));
}

object* runtime::instantiate(const object& proto, vec3 position, quat rotation, object* parent) {
  auto copy = proto.clone_tree();
  copy->set_source_template(&proto);
  object* p = parent ? parent : scene_root_;
  // Place it before it goes live so that its created hooks see the final placement.
  copy->parent_ = p;
  copy->set_position(position);
  copy->set_rotation(rotation);
  copy->parent_ = nullptr;
  return p->adopt(std::move(copy));
}

void runtime::destroy(object* o) {
  if (!o || o->destroy_pending_ || o == scene_root_ || o == persistent_root_ || o == root_holder_.get()) return;
  o->destroy_pending_ = true;
  pending_destroy_.emplace_back(o);
}

void runtime::keep_across_loads(object* o) {
  if (!o || o->parent() == persistent_root_) return;
  object* top = o;
  while (top->parent() && top->parent() != scene_root_ && top->parent() != persistent_root_) top = top->parent();
  top->set_parent(persistent_root_, true);
}

void runtime::flush_destroys() {
  // The list of active components is compacted once at the end, not once per component that leaves it.
  ++iterating_;
  while (!pending_destroy_.empty()) {
    auto list = std::move(pending_destroy_);
    pending_destroy_.clear();
    for (auto& r : list) {
      object* o = r.get();
      if (!o) continue;  // went with an ancestor
      o->run_destroy_hooks();
      if (object* p = o->parent()) p->release_child(o);  // the unique_ptr dies here
    }
  }
  --iterating_;
  compact_active();
}

void runtime::load_scene(std::string name) {
  requested_scene_ = std::move(name);
  scene_requested_ = true;
}

void runtime::unload_scene() {
  for (system* s : systems_) s->before_scene_unload();
  for (std::size_t i = 0; i < scene_root_->child_count(); ++i) destroy(scene_root_->child(i));
  flush_destroys();
}

bool runtime::load_scene_now(const std::string& name) {
  if (probe_ && !probe_(name)) {
    log("scene", "scene '", name, "' could not be loaded; the running scene stays");
    return false;
  }
  unload_scene();
  scene_name_ = name;
  if (!builder_) {
    log("scene", "no scene builder to load '", name, "'");
    return false;
  }
  if (!builder_(name, *scene_root_)) {
    log("scene", "scene '", name, "' could not be loaded");
    return false;
  }
  return true;
}

void runtime::add_system(system* s) {
  if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void runtime::remove_system(system* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

namespace {
// Appends c to a tick list, remembering its slot.
void push_tick(std::vector<component*>& list, component* c, int& slot) {
  slot = int(list.size());
  list.push_back(c);
}
// Clears c's slot in a tick list; returns whether it held one.
bool drop_tick(std::vector<component*>& list, int& slot) {
  if (slot < 0) return false;
  list[std::size_t(slot)] = nullptr;
  slot = -1;
  return true;
}
// Closes the gaps of a tick list, keeping its order and the slots of what stays.
void compact_ticks(std::vector<component*>& list, int component::*slot) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < list.size(); ++r) {
    if (component* c = list[r]) {
      c->*slot = int(w);
      list[w++] = c;
    }
  }
  list.resize(w);
}
}  // namespace

void runtime::add_active(component* c) {
  push_tick(active_, c, c->tick_index_);
  // Types known to have no frame or physics-step hook of their own stay off those lists (unregistered
  // types are called: nothing is known about them).
  const component_type* t = c->type();
  if (!t || t->frame_hook) push_tick(frame_ticks_, c, c->frame_index_);
  if (!t || t->physics_hook) push_tick(physics_ticks_, c, c->physics_index_);
}

void runtime::remove_active(component* c) {
  if (!drop_tick(active_, c->tick_index_)) return;
  drop_tick(frame_ticks_, c->frame_index_);
  drop_tick(physics_ticks_, c->physics_index_);
  ++dead_active_;
  if (!iterating_) compact_active();
}

void runtime::compact_active() {
  // The loops step over the empty slots; the lists are closed up once a quarter of them is empty, not
  // after every component that leaves (pieces and effects go back to the pool every frame).
  if (!dead_active_ || dead_active_ * 4 < active_.size()) return;
  compact_ticks(active_, &component::tick_index_);
  compact_ticks(frame_ticks_, &component::frame_index_);
  compact_ticks(physics_ticks_, &component::physics_index_);
  dead_active_ = 0;
}

void runtime::queue_start(component* c) {
  c->start_queued_ = true;
  pending_start_.emplace_back(c);
}

void runtime::run_starts() {
  for (std::size_t i = 0; i < pending_start_.size(); ++i) {
    component* c = pending_start_[i].get();
    if (!c) continue;
    c->start_queued_ = false;
    if (c->started_ || !c->hooked_) continue;
    c->started_ = true;
    c->on_start();
  }
  pending_start_.clear();
}

void runtime::frame(float real_seconds) {
  ++time_.frame_count;
  for (system* s : systems_) s->begin_frame();

  const float real = std::max(0.0f, real_seconds);
  time_.unscaled_delta = real;
  time_.unscaled_time += real;
  time_.delta = std::min(real, time_.max_delta) * std::max(0.0f, time_.time_scale);
  time_.time += time_.delta;

  accumulator_ += time_.delta;
  const double step = time_.fixed_delta;
  while (step > 0 && accumulator_ + 1e-9 >= step) {
    accumulator_ -= step;
    run_starts();
    time_.in_physics_step = true;
    ++iterating_;
    const std::size_t n = physics_ticks_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (component* c = physics_ticks_[i]; c && c->started_) c->on_physics_step();
    --iterating_;
    for (system* s : systems_) s->physics_step(float(step));
    for (system* s : systems_) s->after_physics_step();
    time_.in_physics_step = false;
    ++time_.physics_steps;
    compact_active();
  }

  run_starts();
  ++iterating_;
  const std::size_t n = frame_ticks_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (component* c = frame_ticks_[i]; c && c->started_) c->on_frame();
  --iterating_;
  compact_active();

  scheduler_->run_frame(time_.time, time_.unscaled_time, time_.frame_count);
  for (system* s : systems_) s->late_frame();
  for (system* s : systems_) s->render();
  scheduler_->run_end_of_frame();
  for (system* s : systems_) s->end_frame();
  flush_destroys();
  compact_active();

  if (scene_requested_) {
    scene_requested_ = false;
    load_scene_now(requested_scene_);
  }
}

void runtime::app_pause(bool paused) {
  for (system* s : systems_) s->app_paused(paused);
  ++iterating_;
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (component* c = active_[i]) c->on_app_pause(paused);
  --iterating_;
  compact_active();
}

}  // namespace eng
