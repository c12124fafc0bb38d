#pragma once
// Ray casts against the colliders of the current runtime's physics world.
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/math.h"
#include "engine/physics/layers.h"

namespace eng {

class object;
class collider;
class rigid_body;

// The nearest collider along a ray.
struct raycast_hit {
  eng::collider* collider = nullptr;   // the collider hit
  eng::object* object = nullptr;       // the collider's object
  eng::rigid_body* body = nullptr;     // the collider's rigid body; null for a static collider
  eng::object* body_object = nullptr;  // the object of that body; null for a static collider
  vec3 point{0};                       // world point of the hit
  vec3 normal{0};                      // unit surface normal at the hit, world space
  float distance = 0;                  // from the ray's origin, units

  // The object a hit stands for: the body's object when the collider has a body, else its own.
  eng::object* hit_object() const { return body_object ? body_object : object; }
};

namespace physics {

// The first collider on a layer of `mask` met by the ray from `origin` along `direction` (need not be
// unit length) within `max_distance` units. Triggers are skipped unless `hit_triggers`; a collider
// whose surface encloses the origin is not hit. Nothing without a runtime or for a zero direction.
std::optional<raycast_hit> raycast(vec3 origin, vec3 direction,
                                   float max_distance = std::numeric_limits<float>::infinity(),
                                   layer_mask mask = all_layers, bool hit_triggers = false);

// Many rays cast against the world as it stands, each answered exactly as raycast() answers it, for
// less: what they can meet is gathered once (from Bullet's trees over a box the rays stay in, and the
// static colliders moved since the last step that come near it), and each ray tests only the short
// list under it. Gather again once objects have moved or the world has stepped; rays change nothing.
class ray_batch {
 public:
  ray_batch();
  ~ray_batch();
  // A copy starts with nothing gathered (what it holds is good for one moment of one world).
  ray_batch(const ray_batch&);
  ray_batch& operator=(const ray_batch&);

  // Gathers, in the current runtime's world, what rays within the box from lo to hi may meet.
  void gather(vec3 lo, vec3 hi);
  // Forgets what was gathered.
  void clear();
  // As raycast(), in the world gathered from (which must still be there). A ray that leaves the box,
  // a batch not gathered, or one the world has moved on from (objects moved since) is cast on its own.
  std::optional<raycast_hit> cast(vec3 origin, vec3 direction,
                                  float max_distance = std::numeric_limits<float>::infinity(),
                                  layer_mask mask = all_layers, bool hit_triggers = false) const;
  // Colliders the last gather listed (Bullet's leaves and moved statics), for tests and benchmarks.
  std::size_t gathered() const;

  struct impl;

 private:
  std::unique_ptr<impl> impl_;
};

}  // namespace physics
}  // namespace eng
