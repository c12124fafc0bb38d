#pragma once
// The running game: the scene roots, the frame loop, time, routines, deferred destroys and scene
// loads. One runtime is current at a time; engine services reach it through runtime::current().
//
// Order of one frame (everything the game relies on):
//   1. systems' begin_frame (input is sampled)
//   2. the clock advances (delta = min(real, max_delta) * time_scale)
//   3. fixed physics steps while the accumulator holds a whole step, each:
//        pending starts, components' on_physics_step, systems' physics_step (the world steps),
//        systems' after_physics_step (collision and trigger callbacks)
//   4. pending starts, then every active component's on_frame
//   5. routines waiting on seconds or a frame, then delayed calls whose time has come
//   6. systems' late_frame (audio), then render
//   7. routines waiting for the end of the frame
//   8. deferred destroys
//   9. a requested scene load
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace eng {

// An engine service stepped by the frame loop (input, physics, audio, renderer).
class system {
 public:
  virtual ~system() = default;
  virtual void begin_frame() {}
  virtual void physics_step(float dt) { (void)dt; }
  virtual void after_physics_step() {}
  virtual void late_frame() {}
  virtual void render() {}
  virtual void end_frame() {}
  // Just before the objects of the old scene are destroyed by a scene load.
  virtual void before_scene_unload() {}
  // The app went to the background (true) or came back (false), before the components hear of it.
  virtual void app_paused(bool paused) { (void)paused; }
};

// Builds the objects of a scene by name under the scene root; returns false when it cannot.
using scene_builder = std::function<bool(const std::string& name, object& scene_root)>;
// Whether a scene can be built, asked before the running scene is unloaded for it.
using scene_probe = std::function<bool(const std::string& name)>;

class scheduler;

class runtime {
 public:
  runtime();
  ~runtime();
  runtime(const runtime&) = delete;
  runtime& operator=(const runtime&) = delete;

  // The runtime made last and not yet destroyed (null when none).
  static runtime* current();

  // Parent of the scene's root objects; "map/seg_3" is found below it.
  object& scene_root() { return *scene_root_; }
  // Parent of the objects that survive scene loads.
  object& persistent_root() { return *persistent_root_; }
  // A new empty object at the scene root.
  object* create(std::string name);
  // Object at a path from the scene roots (persistent ones too), or null.
  object* find(std::string_view path) const;
  // Every active object with this tag, in hierarchy order.
  std::vector<object*> find_all_with_tag(std::string_view tag) const;

  // Clones a template (or any object) under parent (null: the scene root), keeping its local
  // placement; its components' created and enabled hooks run before this returns.
  object* instantiate(const object& proto, object* parent = nullptr);
  // Clones at a world position and rotation.
  object* instantiate(const object& proto, vec3 position, quat rotation, object* parent = nullptr);
  // Destroys the object and everything below it at the end of the frame.
  void destroy(object* o);
  // Keeps a root object alive across scene loads.
  void keep_across_loads(object* o);

  // Requests a scene load at the end of the frame.
  void load_scene(std::string name);
  // Loads a scene now (outside the frame loop: start-up and tests). When a probe is set and says the
  // scene cannot be built, the running scene stays and the answer is false.
  bool load_scene_now(const std::string& name);
  void set_scene_builder(scene_builder b) { builder_ = std::move(b); }
  void set_scene_probe(scene_probe p) { probe_ = std::move(p); }
  const std::string& scene_name() const { return scene_name_; }

  // Runs one frame of `real_seconds` of real time.
  void frame(float real_seconds);
  // The app goes to the background (true) or comes back (false).
  void app_pause(bool paused);

  time_state& time() { return time_; }
  random_source& random() { return random_; }
  scheduler& routines() { return *scheduler_; }

  // Adds a service; the runtime does not own it. Systems run in the order added.
  void add_system(system* s);
  void remove_system(system* s);

  // A service owned by this runtime, made on first use and destroyed after the scene with the
  // runtime (pool, physics world, tweens). A service that is a system is stepped by the frame loop.
  template <class T>
  T& service() {
    if (T* t = find_service<T>()) return *t;
    auto* t = new T();
    services_.push_back(
        {&typeid(T), std::type_index(typeid(T)), std::shared_ptr<void>(t, [](void* p) { delete static_cast<T*>(p); })});
    if constexpr (std::is_base_of_v<system, T>) add_system(t);
    return *t;
  }
  // The service of type T if it was made, else null.
  template <class T>
  T* find_service() const {
    // The same type's type_info is almost always the same object: compare addresses first (many
    // lookups a frame), and the types themselves only when no address matched.
    for (auto& s : services_)
      if (s.info == &typeid(T)) return static_cast<T*>(s.ptr.get());
    for (auto& s : services_)
      if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.ptr.get());
    return nullptr;
  }

  // Number of active components (those that get frame hooks).
  std::size_t active_component_count() const { return active_.size() - dead_active_; }
  // Number of live objects below the roots.
  std::size_t live_object_count() const;

 private:
  friend class object;
  void add_active(component* c);
  void remove_active(component* c);
  void queue_start(component* c);
  void run_starts();
  void compact_active();
  void flush_destroys();
  void unload_scene();

  std::unique_ptr<object> root_holder_;
  object* scene_root_ = nullptr;
  object* persistent_root_ = nullptr;
  std::vector<component*> active_;        // every active component, in the order they became active
  std::vector<component*> frame_ticks_;    // the active ones with an on_frame, same order
  std::vector<component*> physics_ticks_;  // the active ones with an on_physics_step, same order
  std::size_t dead_active_ = 0;
  int iterating_ = 0;
  std::vector<ref<component>> pending_start_;
  std::vector<ref<object>> pending_destroy_;
  std::vector<system*> systems_;
  std::unique_ptr<scheduler> scheduler_;
  time_state time_;
  random_source random_;
  double accumulator_ = 0;
  scene_builder builder_;
  scene_probe probe_;
  std::string scene_name_;
  std::string requested_scene_;
  bool scene_requested_ = false;
  runtime* previous_ = nullptr;
  struct owned_service {
    const std::type_info* info;
    std::type_index type;
    std::shared_ptr<void> ptr;
  };
  std::vector<owned_service> services_;
};

// Shorthands for game code.
inline runtime& rt() { return *runtime::current(); }
inline const time_state& game_time() { return runtime::current()->time(); }

}  // namespace eng
