/*
 * Runs the scene tree: it owns children and components, decides what is active, caches world
 * placement and clones trees. When set_active, adopt or set_parent changes something, it ends in
 * refresh_activation, which compares the wanted state with aih_ and calls component hooks down the
 * tree only where the two differ. Placement setters change local values and mark the subtree
 * stale; world getters rebuild on demand through the parent chain. Hooks may call back into these
 * methods, so flags are set before a hook and checked again after it.
 */
#include "engine/core/object.h"

#include <typeindex>
#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace eng {

std::uint64_t object::g_stamp_ = 0;

namespace {

// Runs the operation of a message on one component.
class message_visitor final : public field_visitor {
 public:
  message_visitor(std::string_view name, const value& arg) : name_(name), arg_(arg) {}
  void field(std::string_view, const field_ref&) override {}
  void operation(std::string_view name, function_ref<value(const args&)> fn) override {
    if (name != name_) return;
    found = true;
    // A null value means "no argument": the operation gets an empty list, not a list holding one
    // null.
    if (arg_.is_null()) {
      fn(args{});
    } else {
      fn(args{arg_});
    }
  }
  bool found = false;

 private:
  std::string_view name_;
  const value& arg_;
};

using remap_table = std::unordered_map<const void*, void*>;

// Points references that lead into the copied tree at the copies.
class remap_visitor final : public field_visitor {
 public:
  explicit remap_visitor(const remap_table& t) : t_(t) {}
  void field(std::string_view, const field_ref& f) override { remap(f); }

 private:
  // A target missing from the table lies outside the copied tree, so that reference is left alone.
  // Lists are walked element by element and may nest.
  void remap(const field_ref& f) {
    if (auto r = std::get_if<ref_field>(&f.f)) {
      if (r->of_component) {
        component* c = r->target_component(r->p);
        if (!c) return;
        auto it = t_.find(c);
        // Copies were stored as component pointers, so the cast back from void* must name
        // component, not a derived type.
        if (it != t_.end()) r->assign(r->p, nullptr, static_cast<component*>(it->second));
      } else {
        object* o = r->target(r->p);
        if (!o) return;
        auto it = t_.find(o);
        if (it != t_.end()) r->assign(r->p, static_cast<object*>(it->second), nullptr);
      }
    } else if (auto l = std::get_if<list_field>(&f.f)) {
      const std::size_t n = l->size(l->p);
      for (std::size_t i = 0; i < n; ++i) remap(l->at(l->p, i));
    }
  }
  const remap_table& t_;
};

std::unique_ptr<object> copy_rec(const object& src, remap_table& table, std::vector<component*>& comps);
}  // namespace

object::object(std::string name) : name_(std::move(name)), stamp_(++g_stamp_) {}

std::uint64_t object::latest_world_stamp() { return g_stamp_; }

const component_type* detail::find_registered_type(const std::type_info& t) {
  return component_registry::get().find(std::type_index(t));
}

// References to this object read null before anything below it is freed, and those to all
// components are cut before the first component goes, so no component destructor reaches a freed
// sibling through a ref. The destroy hooks belong to run_destroy_hooks, not here.
object::~object() {
  kill_references();
  children_.clear();
  for (auto& c : components_) c->kill_references();
  components_.clear();
}

void object::mark_children_dirty() {
  // A child without children of its own (most of them) costs no call.
  for (auto& c : children_) {
    object& o = *c;
    o.mark_self_dirty();
    if (!o.children_.empty()) o.mark_children_dirty();
  }
}

// --- activation ---

void object::set_active(bool a) {
  if (a == active_self_) return;
  active_self_ = a;
  refresh_activation();
}

void object::refresh_activation() {
  // An object without a parent counts as being under an active one, so a live root can be active.
  const bool should = live_ && active_self_ && !dying_ && (!parent_ || parent_->aih_);
  if (should == aih_) return;
  aih_ = should;
  if (should) {
    // Loops go by index because a hook may add components or children. They also test aih_ each
    // time: if the first component's on_enable calls set_active(false), the nested call has
    // already switched everything off, and this outer loop must stop.
    for (std::size_t i = 0; i < components_.size() && aih_; ++i) activate_component(components_[i].get());
    for (std::size_t i = 0; i < children_.size() && aih_; ++i) children_[i]->refresh_activation();
  } else {
    for (std::size_t i = 0; i < components_.size() && !aih_; ++i) deactivate_component(components_[i].get());
    for (std::size_t i = 0; i < children_.size() && !aih_; ++i) children_[i]->refresh_activation();
  }
}

void object::activate_component(component* c) {
  if (!c->enabled_ || c->hooked_) return;
  if (!c->created_) {
    c->created_ = true;
    c->on_create();
    // on_create may have disabled the component, deactivated the object or caused a nested
    // activation; in each case there is nothing left to do here.
    if (!aih_ || !c->enabled_ || c->hooked_) return;
  }
  // Set before on_enable, so that a disable from inside that hook still finds a hooked component
  // and gives it its on_disable.
  c->hooked_ = true;
  runtime* rt = runtime::current();
  if (rt) rt->add_active(c);
  c->on_enable();
  if (rt && c->hooked_ && !c->started_ && !c->start_queued_) rt->queue_start(c);
}

void object::deactivate_component(component* c) {
  // Only hooked components pass, which keeps on_enable and on_disable calls paired.
  if (!c->hooked_) return;
  c->hooked_ = false;
  if (runtime* rt = runtime::current()) rt->remove_active(c);
  // Routines stop when the object leaves the active hierarchy (not when only the component is disabled).
  if (!aih_) c->stop_all_routines();
  c->on_disable();
}

void object::set_live(bool live) {
  // A subtree is expected to share one value, so an equal flag ends the walk. No hooks run here;
  // adopt and set_parent call refresh_activation afterwards.
  if (live_ == live) return;
  live_ = live;
  for (auto& c : children_) c->set_live(live);
}

void object::run_destroy_hooks() {
  destroy_pending_ = true;
  dying_ = true;
  // With dying_ set, this switches off the whole subtree, so on_disable calls come before the
  // first on_destroy. Children are then destroyed before their parent's components.
  if (aih_) refresh_activation();
  for (auto& ch : children_) ch->run_destroy_hooks();
  for (std::size_t i = 0; i < components_.size(); ++i) {
    component* c = components_[i].get();
    c->stop_all_routines();
    // A component that was never activated was never created and gets no on_destroy. Clearing the
    // flag first keeps a second pass from repeating the hook.
    if (c->created_) {
      c->created_ = false;
      c->on_destroy();
    }
  }
}

// --- hierarchy ---

void object::set_parent(object* p, bool keep_world) {
  // Null means the top of the scene: the object goes under the runtime's scene root, and without a
  // runtime nothing happens.
  if (!p) {
    runtime* rt = runtime::current();
    if (!rt) return;
    p = &rt->scene_root();
  }
  if (p == parent_) return;
  // The walk starts at p itself, so moving an object under itself is refused too. A cycle would
  // make the subtree own itself and parent walks endless.
  for (object* a = p; a; a = a->parent_) {
    if (a == this) {
      log("scene", "refused to move '", name_, "' under its own descendant '", p->name_, "'");
      return;
    }
  }
  // Read while the old parent chain still defines them; release_child clears parent_.
  const vec3 wp = position();
  const quat wr = rotation();
  const vec3 ws = lossy_scale();
  std::unique_ptr<object> self;
  if (parent_) {
    self = parent_->release_child(this);
  } else {
    log("scene", "cannot move detached object '", name_, "': nothing owns it");
    return;
  }
  p->children_.push_back(std::move(self));
  parent_ = p;
  if (keep_world) {
    local_pos_ = p->inverse_world_matrix() * vec4(wp, 1);
    local_rot_ = glm::inverse(p->rotation()) * wr;
    const vec3 ps = p->lossy_scale();
    // World scale 2 under a parent scale of 4 gives local 0.5. An axis where the parent has scale
    // 0 takes the world value, avoiding a division by zero.
    local_scale_ = vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Placement and the live flag are settled first because refresh_activation reads live_ and its
  // hooks may read the position. An object active both before and after the move gets no hooks.
  mark_dirty();
  set_live(p->live_);
  refresh_activation();
}

int object::sibling_index() const {
  if (!parent_) return 0;
  for (std::size_t i = 0; i < parent_->children_.size(); ++i)
    if (parent_->children_[i].get() == this) return int(i);
  return 0;
}

object* object::find_child(std::string_view n) const {
  for (auto& c : children_)
    if (c->name_ == n) return c.get();
  return nullptr;
}

// Empty and "." parts are skipped, so "./a//b/" finds the same object as "a/b", and an empty path
// gives this object.
object* object::find(std::string_view path) const {
  const object* o = this;
  while (!path.empty() && o) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty() && part != ".") o = o->find_child(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<object*>(o);
}

std::string object::path() const {
  // An ancestor is added only if its parent has a parent too: in root > container > a > b, b
  // yields "a/b".
  std::string p = name_;
  // Stops below the scene containers (and below the root of a detached tree).
  for (const object* a = parent_; a && a->parent_ && a->parent_->parent_; a = a->parent_) p = a->name_ + "/" + p;
  return p;
}

object* object::add_child(std::string n) { return adopt(std::make_unique<object>(std::move(n))); }

object* object::adopt(std::unique_ptr<object> c) {
  // The child must not be null. It is linked, marked as moved and given its live flag before
  // activation, since hooks may look at all three.
  object* raw = c.get();
  raw->parent_ = this;
  children_.push_back(std::move(c));
  raw->mark_dirty();
  raw->set_live(live_);
  raw->refresh_activation();
  return raw;
}

std::unique_ptr<object> object::release_child(object* c) {
  // The live and active flags stay as they were, which lets set_parent move an active object
  // without disabling it. Returns null if c is not a direct child.
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == c) {
      std::unique_ptr<object> out = std::move(*it);
      children_.erase(it);
      out->parent_ = nullptr;
      out->forget_cached_placement();
      return out;
    }
  }
  return nullptr;
}

// --- placement ---

vec3 object::local_euler() const { return quat_to_euler(local_rot_); }
void object::set_local_euler(vec3 d) { set_local_rotation(euler_to_quat(d)); }

void object::refresh_world_matrix() const {
  const mat4 local = compose(local_pos_, local_rot_, local_scale_);
  // Asking through world_matrix() refreshes stale ancestors first. With the parent at x = 10 and
  // scale 2, a local x of 1 lands at 12.
  world_ = parent_ ? parent_->world_matrix() * local : local;
  world_dirty_ = false;
}

vec3 object::position() const { return vec3(world_matrix()[3]); }

void object::set_position(vec3 p) {
  if (parent_) {
    // Undoes the parent's matrix: world x = 12 under a parent at 10 with scale 2 becomes local 1.
    local_pos_ = vec3(parent_->inverse_world_matrix() * vec4(p, 1));
  } else {
    local_pos_ = p;
  }
  mark_dirty();
}

quat object::rotation() const {
  if (rot_dirty_) {
    // Multiplied from quaternions, not taken from the matrix, where scale and mirroring would
    // distort it.
    world_rot_ = parent_ ? parent_->rotation() * local_rot_ : local_rot_;
    rot_dirty_ = false;
  }
  return world_rot_;
}

const mat4& object::inverse_world_matrix() const {
  if (inverse_dirty_) {
    inverse_world_ = glm::inverse(world_matrix());
    inverse_dirty_ = false;
  }
  return inverse_world_;
}

void object::forget_cached_placement() {
  // The world matrix keeps its old cache here as it always did; the rest is worked out afresh.
  inverse_dirty_ = rot_dirty_ = scale_dirty_ = true;
  for (auto& c : children_) c->forget_cached_placement();
}

void object::set_rotation(quat q) {
  local_rot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  mark_dirty();
}

vec3 object::euler() const { return quat_to_euler(rotation()); }
void object::set_euler(vec3 d) { set_rotation(euler_to_quat(d)); }

void object::refresh_lossy_scale() const {
  world_scale_ = parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_;
  scale_dirty_ = false;
}

vec3 object::transform_point(vec3 p) const { return vec3(world_matrix() * vec4(p, 1)); }
vec3 object::inverse_transform_point(vec3 p) const { return vec3(inverse_world_matrix() * vec4(p, 1)); }
vec3 object::transform_direction(vec3 d) const { return rotation() * d; }

void object::rotate_local(vec3 d) { set_local_rotation(local_rot_ * euler_to_quat(d)); }

// --- components ---

component* object::add_component(std::unique_ptr<component> c) {
  component* raw = c.get();
  raw->owner_ = this;
  // Filled in before activation so that hooks can already find the component by type; it stays
  // null for an unregistered class.
  if (!raw->type_) raw->type_ = component_registry::get().find(typeid(*raw));
  components_.push_back(std::move(c));
  // If a hook adds this during refresh_activation, that loop reaches it later and skips it because
  // hooked_ is set.
  if (aih_) activate_component(raw);
  return raw;
}

component* object::get_component(std::string_view type_name) const {
  for (auto& c : components_)
    if (c->type_name() == type_name) return c.get();
  return nullptr;
}

// --- messages ---

bool object::send_message(std::string_view n, const value& arg) {
  // Checked once: an operation that deactivates the object does not keep the message from its
  // remaining components.
  if (!aih_) return false;
  bool found = false;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    message_visitor v(n, arg);
    components_[i]->visit(v);
    found |= v.found;
  }
  return found;
}

void object::broadcast_message(std::string_view n, const value& arg) {
  if (!aih_) return;
  send_message(n, arg);
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->broadcast_message(n, arg);
}

// --- cloning ---

namespace {
std::unique_ptr<object> copy_rec(const object& src, remap_table& table, std::vector<component*>& comps) {
  // The copy is not live, so set_active, add_component and adopt below run no hooks. Its watcher,
  // pool tag and source template are not carried over.
  auto o = std::make_unique<object>(src.name());
  table.emplace(&src, o.get());
  o->set_tag(src.tag());
  o->set_layer(src.layer());
  if (!src.active_self()) o->set_active(false);
  o->set_local_position(src.local_position());
  o->set_local_rotation(src.local_rotation());
  o->set_local_scale(src.local_scale());
  for (std::size_t i = 0; i < src.component_count(); ++i) {
    const component* sc = src.component_at(i);
    const component_type* t = sc->type();
    if (!t) t = component_registry::get().find(typeid(*sc));
    if (!t) {
      log("scene", "cannot clone unregistered component on '", src.name(), "'");
      continue;
    }
    std::unique_ptr<component> cc = t->clone(*sc);
    // Components are entered beside objects because a reference may lead to either.
    table.emplace(sc, cc.get());
    comps.push_back(cc.get());
    o->add_component(std::move(cc));
  }
  for (std::size_t i = 0; i < src.child_count(); ++i) o->adopt(copy_rec(*src.child(i), table, comps));
  return o;
}
}  // namespace

std::unique_ptr<object> object::clone_tree() const {
  remap_table table;
  std::vector<component*> comps;
  auto root = copy_rec(*this, table, comps);
  // Needs the full table: a component on the first child may refer to the second child, which is
  // copied later.
  remap_visitor rv(table);
  for (component* c : comps) c->visit(rv);
  return root;
}

}  // namespace eng
