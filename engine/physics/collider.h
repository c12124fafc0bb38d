#pragma once
// The base of every collider: a shape on a scene object that bodies bump into, or, as a trigger, a
// volume that only reports what enters it. A collider on an object with an enabled rigid body, or
// below one, is part of that body; any other collider is static and follows its object when the object
// is moved (a tween, a script). Colliders enter the physics world when enabled and leave it when
// disabled, deactivated or destroyed.
#include "engine/core/component.h"
#include "engine/physics/collider_shape.h"

namespace eng {

class rigid_body;
class physics_world;

namespace detail {
// A component's entry in a physics world; a copy (a clone) starts with none.
struct physics_slot {
  physics_world* world = nullptr;
  void* rec = nullptr;
  physics_slot() = default;
  physics_slot(const physics_slot&) {}
  physics_slot& operator=(const physics_slot&) { return *this; }
};
}  // namespace detail

class collider : public component {
 public:
  collider() = default;
  collider(const collider&) = default;
  ~collider() override;

  // A trigger collides with nothing: it reports entries (on_trigger) on both sides instead.
  bool is_trigger() const { return trigger_; }
  void set_is_trigger(bool t);
  // Friction coefficient (0 = ice; 0.6 by default); a contact uses the mean of both colliders.
  float friction() const { return friction_; }
  void set_friction(float f);
  // Share of the approach speed kept after an impact, 0..1; a contact uses the mean of both colliders.
  float bounciness() const { return bounciness_; }
  void set_bounciness(float b);

  // The rigid body this collider belongs to: the nearest enabled one on its object or above; null
  // for a static collider.
  rigid_body* attached_body() const;

  // The shape in the collider object's own space.
  virtual collider_shape shape() const = 0;

  void visit(field_visitor& v) override;
  void on_enable() override;
  void on_disable() override;

 protected:
  // Derived classes call this after changing their shape, so that the world rebuilds it now.
  void shape_changed();

 private:
  friend class physics_world;
  bool trigger_ = false;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  detail::physics_slot slot_;
};

}  // namespace eng
