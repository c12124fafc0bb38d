#pragma once
// What a component learns when its object's colliders touch something.
#include <vector>

#include "engine/core/math.h"

namespace eng {

class object;
class component;

// One point of a contact, in world space.
struct contact_point {
  vec3 point;             // world position of the contact
  vec3 normal;            // unit normal pointing from the other collider toward this one
  float separation = 0;   // negative when the shapes overlap, in units
};

// A new contact pair between a collider of this object (or of its body) and another collider.
struct collision {
  object* other = nullptr;              // object of the other collider
  component* other_collider = nullptr;  // the other collider
  object* other_body = nullptr;         // object of the other collider's rigid body, if it has one
  component* this_collider = nullptr;   // our collider that was touched
  std::vector<contact_point> contacts;  // at least one point
  vec3 relative_velocity{0};            // velocity of the other minus ours, units per second
};

// A collider entered a trigger (sent to both sides).
struct trigger_contact {
  object* other = nullptr;              // object of the other collider
  component* other_collider = nullptr;  // the other collider
  object* other_body = nullptr;         // object of the other collider's body, if it has one
  component* this_collider = nullptr;   // our collider
};

}  // namespace eng
