#pragma once
// Rigid placements of objects for the physics world: a scene object's world matrix may carry scale and
// mirroring, a physics pose carries neither. A mirrored matrix splits into a proper rotation and a
// scale with a negative component.
#include <cstdint>

#include "engine/core/math.h"

namespace eng {

class object;

// A position and a rotation.
struct pose {
  vec3 position{0};
  quat rotation{1, 0, 0, 0};
};

pose operator*(const pose& a, const pose& b);
pose inverse(const pose& p);
vec3 apply(const pose& p, vec3 point);

// The rotation of a matrix's upper 3x3 once the signed per-axis scale `scale` is divided out
// (orthonormalised, so a little shear is tolerated).
quat rotation_of(const mat4& m, vec3 scale);

// An object's rigid frame: its world position and its world rotation, mirroring taken out.
pose object_pose(const object& o);
// Places an object at a rigid world frame, keeping its scale and mirroring.
void set_object_pose(object& o, const pose& p);

// What set_object_pose derives from an object's parent, kept while the parent stays where it is (its
// world stamp is unchanged), for an object placed at every step.
struct parent_frame {
  const object* parent = nullptr;
  std::uint64_t stamp = 0;
  bool mirrored = false;  // some placement from the parent up mirrors
  mat4 inverse{1};        // inverse of the parent's world matrix
  quat inverse_rotation{1, 0, 0, 0};
  glm::mat3 inverse_linear{1};  // inverse of the parent's world matrix without its translation
  vec3 scale{1};                // the parent's lossy scale
};
// set_object_pose with the parent's part taken from `cache` (refreshed when the parent moved): the
// same placement, bit for bit.
void set_object_pose(object& o, const pose& p, parent_frame& cache);

// The product of the local matrices from `o` up to, not including, `ancestor` (null: the world matrix
// of o; o itself: identity). It depends only on the local placements in between.
mat4 matrix_below(const object& o, const object* ancestor);

}  // namespace eng
