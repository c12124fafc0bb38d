#pragma once
// Bullet shapes for colliders: a collider's shape in its object's own space, with the object's scale
// and mirroring applied, placed in a parent space (the world, or the frame of the body it belongs to).
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/collider_shape.h"
#include "engine/physics/placement.h"

namespace eng {

struct built_shape {
  std::unique_ptr<btCollisionShape> shape;
  pose inner;        // the shape's frame in the collider's rigid frame (see shape_frame)
  float volume = 0;  // cubic units, for sharing a body's mass between its colliders
};

// The Bullet shape for `desc` on an object with signed scale `scale` (the object's lossy scale: a
// negative component mirrors).
built_shape build_shape(const collider_shape& desc, vec3 scale);

// Where a built shape sits in the parent space, for an object whose matrix there is `m`: at the
// transformed centre, turned by the object's rotation with mirroring taken out (the symmetric shapes do
// not change under a mirror; hulls carry it in their points).
pose shape_frame(const collider_shape& desc, const mat4& m, vec3 scale, const pose& inner);

}  // namespace eng
