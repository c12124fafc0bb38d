#pragma once
// A scene object: name, tag, layer, active flag, a place in the hierarchy, a local placement and
// components. World placement follows the parent chain; a negative scale mirrors.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/value.h"

namespace eng {

class runtime;
struct component_type;
template <class T>
const component_type* registered_type();

// Told whenever a watched object's world placement may have changed (it, or a parent, was moved).
struct placement_watcher {
  virtual void placement_changed(object& o) = 0;

 protected:
  ~placement_watcher() = default;
};

class object : public detail::ref_target {
 public:
  explicit object(std::string name = "object");
  ~object();
  object(const object&) = delete;
  object& operator=(const object&) = delete;

  // --- identity ---
  const std::string& name() const { return name_; }
  void set_name(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string t) { tag_ = std::move(t); }
  bool compare_tag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }  // 0..31
  void set_layer(int l) { layer_ = l; }

  // --- activation ---
  bool active_self() const { return active_self_; }
  // This object and all its ancestors are active, and it is part of a running scene.
  bool active_in_hierarchy() const { return aih_; }
  void set_active(bool a);
  // Part of a running scene (not a template, not detached).
  bool live() const { return live_; }
  // Destroy was requested; the object goes at the end of the frame.
  bool destroy_pending() const { return destroy_pending_; }

  // --- hierarchy ---
  object* parent() const { return parent_; }
  // Moves this object under p (null: detaches it); keep_world keeps its world placement.
  void set_parent(object* p, bool keep_world = true);
  std::size_t child_count() const { return children_.size(); }
  object* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  int sibling_index() const;
  // Direct child with this name, or null.
  object* find_child(std::string_view name) const;
  // Object at a "/"-separated path of child names below this one ("a/b/c"), or null.
  object* find(std::string_view path) const;
  // Names from the topmost ancestor below the scene roots, joined by "/".
  std::string path() const;
  // Adds a new empty child at the end.
  object* add_child(std::string name);
  // Takes ownership of a detached object as the last child.
  object* adopt(std::unique_ptr<object> child);
  // Removes a child from this object and gives it to the caller (no hooks run; see set_parent).
  std::unique_ptr<object> release_child(object* c);

  // --- local placement ---
  vec3 local_position() const { return local_pos_; }
  quat local_rotation() const { return local_rot_; }
  vec3 local_scale() const { return local_scale_; }
  vec3 local_euler() const;
  // The setters are inline: spinning and tweened objects call them every frame.
  void set_local_position(vec3 p) {
    local_pos_ = p;
    mark_dirty();
  }
  // Keeps q normalized.
  void set_local_rotation(quat q) {
    local_rot_ = glm::normalize(q);
    mark_dirty();
  }
  void set_local_euler(vec3 degrees);
  void set_local_scale(vec3 s) {
    local_scale_ = s;
    mark_dirty();
  }
  // Sets the local position and rotation as one placement change.
  void set_local_pose(vec3 p, quat q) {
    local_pos_ = p;
    local_rot_ = glm::normalize(q);
    mark_dirty();
  }

  // --- world placement ---
  vec3 position() const;
  void set_position(vec3 p);
  // World rotation: the parent's world rotation times the local rotation (scale ignored).
  quat rotation() const;
  void set_rotation(quat q);
  vec3 euler() const;
  void set_euler(vec3 degrees);
  // Product of the scales along the parent chain (exact without rotated non-uniform parents).
  vec3 lossy_scale() const {
    if (scale_dirty_) refresh_lossy_scale();
    return world_scale_;
  }
  // Full local-to-world matrix, mirroring included (worked out again only after a change).
  const mat4& world_matrix() const {
    if (world_dirty_) refresh_world_matrix();
    return world_;
  }
  vec3 transform_point(vec3 local) const;
  vec3 inverse_transform_point(vec3 world) const;
  vec3 transform_direction(vec3 local) const;  // rotation only
  vec3 forward() const { return transform_direction(vec3_forward); }
  vec3 right() const { return transform_direction(vec3_right); }
  vec3 up() const { return transform_direction(vec3_up); }
  // Rotates by Euler degrees about the object's own axes (multiplies on the right).
  void rotate_local(vec3 degrees);
  // Changes whenever this object's world placement may have changed.
  std::uint64_t world_stamp() const { return stamp_; }
  // The newest stamp handed out to any object: while it is unchanged, no placement changed anywhere.
  static std::uint64_t latest_world_stamp();
  // The one watcher told of this object's placement changes (null: none), so that a system can keep
  // a list of what moved instead of walking everything it holds.
  placement_watcher* watcher() const { return watcher_; }
  void set_watcher(placement_watcher* w) { watcher_ = w; }

  // --- components ---
  std::size_t component_count() const { return components_.size(); }
  component* component_at(std::size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }
  // Adds a component (its created / enabled hooks run now if the object is active in hierarchy).
  component* add_component(std::unique_ptr<component> c);
  template <class T>
  T* add_component() {
    return static_cast<T*>(add_component(std::unique_ptr<component>(new T())));
  }
  template <class T>
  T* get_component() const {
    if constexpr (std::is_final_v<T>) {
      // Nothing derives from a final type: comparing the type is enough, and far cheaper than a cast.
      // A registered type is compared by its registry entry (every added component has its own).
      if (const component_type* t = registered_type<T>()) {
        for (auto& c : components_)
          if (c->type() == t) return static_cast<T*>(c.get());
        return nullptr;
      }
      for (auto& c : components_) {
        const component& each = *c;
        if (typeid(each) == typeid(T)) return static_cast<T*>(c.get());
      }
    } else {
      for (auto& c : components_)
        if (auto t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const;
  template <class T>
  void get_components_in_children(std::vector<T*>& out, bool include_inactive = true) const;
  // First component of the registered type name, or null.
  component* get_component(std::string_view type_name) const;

  // --- messages ---
  // Runs the operation `name` of every component of this object, if it is active in hierarchy.
  // Returns whether any component had it.
  bool send_message(std::string_view name, const value& arg = {});
  // Sends to this object and every object below it.
  void broadcast_message(std::string_view name, const value& arg = {});

  // --- pooling and templates ---
  // The template this object was cloned from, if it is the root of a clone.
  const object* source_template() const { return source_template_; }
  void set_source_template(const object* t) { source_template_ = t; }
  // Set while the object is lent out by the pool or sits in it.
  void* pool_tag = nullptr;

  // Deep copy of this tree (objects and components), detached and not live; references inside the
  // tree are pointed at the copies.
  std::unique_ptr<object> clone_tree() const;

 private:
  friend class runtime;
  friend class component;
  // Marks this object and everything below it as moved: caches stale, new stamps (parents before
  // children, in child order), watchers told.
  void mark_dirty() {
    mark_self_dirty();
    if (!children_.empty()) mark_children_dirty();
  }
  void mark_children_dirty();
  // The part of mark_dirty for this object alone.
  void mark_self_dirty() {
    world_dirty_ = inverse_dirty_ = rot_dirty_ = scale_dirty_ = true;
    stamp_ = ++g_stamp_;
    if (watcher_) watcher_->placement_changed(*this);
  }
  static std::uint64_t g_stamp_;  // the newest stamp handed out
  void refresh_activation();
  void set_live(bool live);
  void activate_component(component* c);
  void deactivate_component(component* c);
  void run_destroy_hooks();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool aih_ = false;
  bool live_ = false;
  bool destroy_pending_ = false;
  bool dying_ = false;  // being torn down at the end of the frame
  object* parent_ = nullptr;
  std::vector<std::unique_ptr<object>> children_;
  std::vector<std::unique_ptr<component>> components_;
  vec3 local_pos_{0};
  quat local_rot_{1, 0, 0, 0};
  vec3 local_scale_{1};
  mutable mat4 world_{1};
  // World rotation, scale and the inverse world matrix, worked out on first use after a change: they
  // go stale together with world_ (mark_dirty), or when the object leaves its parent.
  const mat4& inverse_world_matrix() const;
  void refresh_world_matrix() const;
  void refresh_lossy_scale() const;
  void forget_cached_placement();
  mutable mat4 inverse_world_{1};
  mutable quat world_rot_{1, 0, 0, 0};
  mutable vec3 world_scale_{1};
  // The four cache flags sit side by side so that a move marks them all with one store.
  mutable bool world_dirty_ = true;
  mutable bool inverse_dirty_ = true;
  mutable bool rot_dirty_ = true;
  mutable bool scale_dirty_ = true;
  std::uint64_t stamp_ = 0;
  const object* source_template_ = nullptr;
  placement_watcher* watcher_ = nullptr;
};

template <class T>
T* object::get_component_in_children(bool include_inactive) const {
  if (!include_inactive && !aih_ && live_) return nullptr;
  if (T* t = get_component<T>()) return t;
  for (auto& c : children_)
    if (T* t = c->get_component_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
void object::get_components_in_children(std::vector<T*>& out, bool include_inactive) const {
  if (!include_inactive && !aih_ && live_) return;
  for (auto& c : components_)
    if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (auto& c : children_) c->get_components_in_children<T>(out, include_inactive);
}

namespace detail {
// The registry entry of a component type, or null when it is not registered (looked up once).
const component_type* find_registered_type(const std::type_info& t);
}  // namespace detail

template <class T>
const component_type* registered_type() {
  static const component_type* const t = detail::find_registered_type(typeid(T));
  return t;
}

namespace detail {
template <class T>
T* first_component(object* o) {
  return o ? o->get_component<T>() : nullptr;
}
}  // namespace detail

}  // namespace eng
