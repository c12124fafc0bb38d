// Velocities, forces and torques of rigid bodies.
#include "engine/physics/convert_bullet.h"
#include "engine/physics/world_bullet.h"

namespace eng {

using detail::body_rec;

namespace {
// Kinematic bodies keep their own velocities; dynamic ones live in Bullet once built.
bool kinematic(const rigid_body& b) { return b.is_kinematic(); }
// A mass of zero or below counts as 1, which keeps the division in add_force finite.
float mass_of(const rigid_body& b) { return b.mass() > 0 ? b.mass() : 1.0f; }
}  // namespace

// The value lives in one of four places: the component while the world has no record of the body,
// the record's kinematic field, the Bullet body, or the record's start value until that Bullet
// body exists.
vec3 physics_world::velocity(const rigid_body& b) {
  const body_rec* r = impl_->rec(b);
  if (!r) return b.velocity_;
  if (kinematic(b)) return r->kinematic_velocity;
  return r->bt ? from_bt(r->bt->getLinearVelocity()) : r->start_velocity;
}

// Picks the place by the same tests as velocity(), so a value set before the Bullet body is built
// reads back at once.
void physics_world::set_velocity(rigid_body& b, vec3 v) {
  body_rec* r = impl_->rec(b);
  if (!r) {
    b.velocity_ = v;
  } else if (kinematic(b)) {
    r->kinematic_velocity = v;
  } else if (r->bt) {
    r->bt->setLinearVelocity(to_bt(v));
  } else {
    r->start_velocity = v;
  }
}

vec3 physics_world::angular_velocity(const rigid_body& b) {
  const body_rec* r = impl_->rec(b);
  if (!r) return b.angular_velocity_;
  if (kinematic(b)) return r->kinematic_angular_velocity;
  return r->bt ? from_bt(r->bt->getAngularVelocity()) : r->start_angular_velocity;
}

void physics_world::set_angular_velocity(rigid_body& b, vec3 w) {
  body_rec* r = impl_->rec(b);
  if (!r) {
    b.angular_velocity_ = w;
  } else if (kinematic(b)) {
    r->kinematic_angular_velocity = w;
  } else if (r->bt) {
    r->bt->setAngularVelocity(to_bt(w));
  } else {
    r->start_angular_velocity = w;
  }
}

void physics_world::add_force(rigid_body& b, vec3 f, force_mode mode) {
  body_rec* r = impl_->rec(b);
  if (kinematic(b)) return;  // nothing pushes a kinematic body
  switch (mode) {
    case force_mode::force:
    case force_mode::acceleration:
      if (!r) return;  // continuous pushes act only in a world step
      (mode == force_mode::force ? r->force : r->acceleration) += f;
      return;
    case force_mode::impulse:
    case force_mode::velocity_change: {
      // An impulse of 6 on a mass of 2 changes the velocity by 3; a velocity_change of 3 does the
      // same at any mass.
      const vec3 dv = mode == force_mode::impulse ? f / mass_of(b) : f;
      if (r && r->bt) {
        // Multiplied by the mass again because Bullet divides an impulse by it; this route also
        // honours the body's linear factor, which setLinearVelocity would bypass.
        r->bt->applyCentralImpulse(to_bt(dv * mass_of(b)));
      } else {
        set_velocity(b, velocity(b) + dv);
      }
      return;
    }
  }
}

void physics_world::add_torque(rigid_body& b, vec3 t, force_mode mode) {
  body_rec* r = impl_->rec(b);
  // Unlike add_force, every mode needs a record here, so a velocity_change without one is dropped
  // too.
  if (kinematic(b) || !r) return;
  switch (mode) {
    case force_mode::force:
      r->torque += t;
      return;
    case force_mode::acceleration:
      r->angular_acceleration += t;
      return;
    case force_mode::impulse:
      // Through the inertia, which needs the built body.
      if (r->bt) r->bt->applyTorqueImpulse(to_bt(t));
      return;
    case force_mode::velocity_change:
      if (r->bt) {
        // setAngularVelocity does not apply the angular factor itself, so the added spin is scaled
        // here and an axis with factor 0 gains none.
        r->bt->setAngularVelocity(r->bt->getAngularVelocity() + to_bt(t) * r->bt->getAngularFactor());
      } else {
        r->start_angular_velocity += t;
      }
      return;
  }
}

}  // namespace eng
