#pragma once
// The physics world of a runtime: every enabled collider and rigid body, stepped once per fixed step
// (one step of exactly the fixed step length, no sub-steps), with the collision and trigger callbacks
// of that step dispatched afterwards.
//
// Order inside one fixed step (the runtime calls the two hooks, after the components' on_physics_step):
//   physics_step(dt):
//     1. colliders and bodies enabled since the last step enter the world; changed settings apply
//        (setters apply at once; values written straight into fields within a few steps)
//     2. objects moved from outside are picked up: static colliders move, bodies teleport, kinematic
//        bodies sweep to their object (pushing what is in the way)
//     3. torques added since the last step become the spin they give over dt, and each body's spin is
//        clamped to its maximum; then one Bullet step of dt (forces added since the last step act over it)
//     4. angular speeds are clamped again (contacts may spin); dynamic bodies' poses are written back
//     5. new contact pairs and trigger entries are recorded in a snapshot
//   after_physics_step():
//     6. on_collision / on_trigger of the snapshot, to the components of the objects of both colliders
//        and of their bodies' objects; a callback may deactivate or destroy objects safely
//
// The same build, the same inputs and the same order of adding objects give bit-identical results.
#include <cstddef>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/physics/layers.h"
#include "engine/physics/raycast.h"

namespace eng {

class collider;
class rigid_body;
enum class force_mode;

class physics_world final : public system {
 public:
  physics_world();
  ~physics_world() override;
  physics_world(const physics_world&) = delete;
  physics_world& operator=(const physics_world&) = delete;

  // The world of the current runtime, made on first use; null when there is no runtime.
  static physics_world* current();

  // World gravity, units per second² ((0, -9.81, 0) by default).
  vec3 gravity() const;
  void set_gravity(vec3 g);

  // See physics::raycast.
  std::optional<raycast_hit> raycast(vec3 origin, vec3 direction, float max_distance, layer_mask mask,
                                     bool hit_triggers);

  // Colliders and bodies in the world (after pending changes are applied).
  std::size_t collider_count();
  std::size_t body_count();

  void physics_step(float dt) override;
  void after_physics_step() override;

  // --- used by the physics components ---
  void add_collider(collider& c);
  void remove_collider(collider& c);
  void collider_changed(collider& c);
  void add_body(rigid_body& b);
  void remove_body(rigid_body& b);
  void body_changed(rigid_body& b);
  vec3 velocity(const rigid_body& b);
  void set_velocity(rigid_body& b, vec3 v);
  vec3 angular_velocity(const rigid_body& b);
  void set_angular_velocity(rigid_body& b, vec3 w);
  void add_force(rigid_body& b, vec3 f, force_mode mode);
  void add_torque(rigid_body& b, vec3 t, force_mode mode);
  // The body's object was placed by rigid_body::set_position / set_rotation: teleport now.
  void teleport(rigid_body& b);

  struct impl;

 private:
  friend class physics::ray_batch;  // gathers once from the world for many rays
  std::unique_ptr<impl> impl_;
};

}  // namespace eng
