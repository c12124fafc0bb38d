#pragma once
// A rigid body: its object is moved by the physics world. Every collider on the object and below it
// (down to another body) forms its shape; its centre of mass and inertia follow from those colliders.
// After each physics step the world writes the body's pose to its object; moving the object from
// outside (a script placing it) teleports the body, keeping its velocity.
//
// Units: metres (units), seconds, kilograms, radians per second for angular velocities; world axes.
#include <span>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace eng {

// How add_force and add_torque apply their vector.
enum class force_mode {
  force,            // newtons, continuous over the current step: Δv = F · step ÷ mass
  acceleration,     // units per second², continuous over the step, mass ignored: Δv = a · step
  impulse,          // newton seconds, at once: Δv = J ÷ mass
  velocity_change,  // units per second, at once, mass ignored: Δv = dv
};
inline std::span<const char* const> enum_names(force_mode) {
  static const char* n[] = {"force", "acceleration", "impulse", "velocity_change"};
  return n;
}

class rigid_body : public component {
 public:
  rigid_body() = default;
  rigid_body(const rigid_body&) = default;
  ~rigid_body() override;

  // --- settings ---
  // Kilograms, above 0.
  float mass() const { return mass_; }
  void set_mass(float kg);
  // Linear drag, per second: each step the velocity is multiplied by 1 / (1 + drag · step).
  float drag() const { return drag_; }
  void set_drag(float d);
  // Angular drag, per second, applied to the angular velocity the same way.
  float angular_drag() const { return angular_drag_; }
  void set_angular_drag(float d);
  // Whether the world's gravity pulls the body.
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool g);
  // A kinematic body is moved only by its object and by the velocities set on it; it pushes dynamic
  // bodies and nothing pushes it. Becoming kinematic stops the body (velocities zero).
  bool is_kinematic() const { return kinematic_; }
  void set_is_kinematic(bool k);
  // Largest angular speed, radians per second; torques are clamped to it before each step integrates.
  float max_angular_velocity() const { return max_angular_velocity_; }
  void set_max_angular_velocity(float w);
  // Locks motion along world axes (x, y, z): a frozen axis gets no velocity from forces or contacts.
  void set_freeze_position(bool x, bool y, bool z);
  // Locks rotation about world axes (x, y, z).
  void set_freeze_rotation(bool x, bool y, bool z);
  bool position_frozen(eng::axis a) const { return freeze_position_[int(a)]; }
  bool rotation_frozen(eng::axis a) const { return freeze_rotation_[int(a)]; }

  // --- motion ---
  // Velocity of the centre of mass, units per second.
  vec3 velocity() const;
  void set_velocity(vec3 v);
  // Radians per second about world axes.
  vec3 angular_velocity() const;
  void set_angular_velocity(vec3 w);
  // A force through the centre of mass (see force_mode for units).
  void add_force(vec3 f, force_mode mode = force_mode::force);
  // A torque about the centre of mass, through the body's inertia (newton metres for force_mode::force).
  void add_torque(vec3 t, force_mode mode = force_mode::force);

  // --- placement ---
  // The body's object's world position and rotation.
  vec3 position() const;
  quat rotation() const;
  // Moves the object and the body at once (a teleport: no sweep, velocities kept).
  void set_position(vec3 p);
  void set_rotation(quat q);
  // The body's own axes in world space.
  vec3 forward() const { return rotation() * vec3_forward; }
  vec3 right() const { return rotation() * vec3_right; }
  vec3 up() const { return rotation() * vec3_up; }

  void visit(field_visitor& v) override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class physics_world;
  void changed();

  float mass_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  float max_angular_velocity_ = 7;
  bool freeze_position_[3] = {false, false, false};
  bool freeze_rotation_[3] = {false, false, false};
  // The motion while the body is outside a world (kept across a deactivation).
  vec3 velocity_{0};
  vec3 angular_velocity_{0};
  detail::physics_slot slot_;
};

}  // namespace eng
