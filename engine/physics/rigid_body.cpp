/*
 * Keeps a body's settings and passes its motion on to the physics world it is in. Setters store a
 * field and then notify that world, if there is one. Velocities have two homes: the world answers
 * for them while slot_.world is set, and the fields here do otherwise. Placement belongs to the
 * owning object, which is moved first and the body teleported after it.
 */
#include "engine/physics/rigid_body.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/placement.h"

namespace eng {

rigid_body::~rigid_body() {
  if (slot_.world) slot_.world->remove_body(*this);
}

// Called after the field is stored, since the world is handed only the body and not the changed
// value.
void rigid_body::changed() {
  if (slot_.world) slot_.world->body_changed(*this);
}

void rigid_body::set_mass(float kg) {
  mass_ = kg;
  changed();
}

void rigid_body::set_drag(float d) {
  drag_ = d;
  changed();
}

void rigid_body::set_angular_drag(float d) {
  angular_drag_ = d;
  changed();
}

void rigid_body::set_use_gravity(bool g) {
  use_gravity_ = g;
  changed();
}

void rigid_body::set_is_kinematic(bool k) {
  kinematic_ = k;
  changed();
}

void rigid_body::set_max_angular_velocity(float w) {
  max_angular_velocity_ = w;
  changed();
}

void rigid_body::set_freeze_position(bool x, bool y, bool z) {
  freeze_position_[0] = x;
  freeze_position_[1] = y;
  freeze_position_[2] = z;
  changed();
}

void rigid_body::set_freeze_rotation(bool x, bool y, bool z) {
  freeze_rotation_[0] = x;
  freeze_rotation_[1] = y;
  freeze_rotation_[2] = z;
  changed();
}

vec3 rigid_body::velocity() const { return slot_.world ? slot_.world->velocity(*this) : velocity_; }

void rigid_body::set_velocity(vec3 v) {
  if (slot_.world) {
    slot_.world->set_velocity(*this, v);
  } else {
    velocity_ = v;
  }
}

vec3 rigid_body::angular_velocity() const {
  return slot_.world ? slot_.world->angular_velocity(*this) : angular_velocity_;
}

void rigid_body::set_angular_velocity(vec3 w) {
  if (slot_.world) {
    slot_.world->set_angular_velocity(*this, w);
  } else {
    angular_velocity_ = w;
  }
}

void rigid_body::add_force(vec3 f, force_mode mode) {
  if (slot_.world) {
    slot_.world->add_force(*this, f, mode);
  } else if (!kinematic_ && (mode == force_mode::impulse || mode == force_mode::velocity_change)) {
    // With no step to act over, force and acceleration are dropped here. An impulse of 10 on a
    // mass of 2 adds 5 units per second, a velocity_change of 10 adds 10; a mass of 0 or less
    // divides as 1.
    velocity_ += mode == force_mode::impulse ? f / (mass_ > 0 ? mass_ : 1.0f) : f;
  }
}

void rigid_body::add_torque(vec3 t, force_mode mode) {
  // Outside a world a torque is lost in every mode, impulses included.
  if (slot_.world) slot_.world->add_torque(*this, t, mode);
}

vec3 rigid_body::position() const { return owner() ? owner()->position() : vec3(0); }

quat rigid_body::rotation() const { return owner() ? object_pose(*owner()).rotation : quat_identity; }

void rigid_body::set_position(vec3 p) {
  if (!owner()) return;
  owner()->set_position(p);
  // teleport gets no position, so the object must already stand at its new place.
  if (slot_.world) slot_.world->teleport(*this);
}

void rigid_body::set_rotation(quat q) {
  if (!owner()) return;
  set_object_pose(*owner(), {owner()->position(), glm::normalize(q)});
  if (slot_.world) slot_.world->teleport(*this);
}

void rigid_body::visit(field_visitor& v) {
  v("mass", mass_);
  v("drag", drag_);
  v("angular_drag", angular_drag_);
  v("use_gravity", use_gravity_);
  v("is_kinematic", kinematic_);
  v("max_angular_velocity", max_angular_velocity_);
  v("freeze_position_x", freeze_position_[0]);
  v("freeze_position_y", freeze_position_[1]);
  v("freeze_position_z", freeze_position_[2]);
  v("freeze_rotation_x", freeze_rotation_[0]);
  v("freeze_rotation_y", freeze_rotation_[1]);
  v("freeze_rotation_z", freeze_rotation_[2]);
  // Goes through the accessors, because velocity_ is not what counts while a world holds the body.
  v.prop(
      "velocity", [this] { return velocity(); }, [this](vec3 x) { set_velocity(x); });
  v.prop(
      "angular_velocity", [this] { return angular_velocity(); }, [this](vec3 x) { set_angular_velocity(x); });
  // Takes no mode, so it applies force_mode::force and does nothing outside a world.
  v.op("add_force", [this](vec3 f) { add_force(f); });
  v.op("add_torque", [this](vec3 t) { add_torque(t); });
}

void rigid_body::on_enable() {
  if (physics_world* w = physics_world::current()) w->add_body(*this);
}

void rigid_body::on_disable() {
  // Leaves the world recorded in the slot, which need not be the current one.
  if (slot_.world) slot_.world->remove_body(*this);
}

BD_REGISTER_COMPONENT(rigid_body);

}  // namespace eng
