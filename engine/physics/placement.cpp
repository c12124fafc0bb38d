#include "engine/physics/placement.h"

#include <cmath>

#include "engine/core/object.h"

namespace eng {

pose operator*(const pose& a, const pose& b) { return {a.position + a.rotation * b.position, a.rotation * b.rotation}; }

pose inverse(const pose& p) {
  const quat r = glm::conjugate(p.rotation);
  return {r * -p.position, r};
}

vec3 apply(const pose& p, vec3 point) { return p.position + p.rotation * point; }

namespace {
float safe_inverse(float s) { return std::fabs(s) > 1e-12f ? 1.0f / s : 0.0f; }

bool mirrored(vec3 s) { return ((s.x < 0) != (s.y < 0)) != (s.z < 0); }

// Whether any placement from o up to the root mirrors (object::rotation() then differs from the
// rotation of the world matrix, even when two mirrors cancel out).
bool chain_mirrored(const object* o) {
  for (; o; o = o->parent())
    if (mirrored(o->local_scale())) return true;
  return false;
}

quat orthonormal_rotation(vec3 c0, vec3 c1) {
  const float l0 = glm::length(c0);
  c0 = l0 > 0 ? c0 / l0 : vec3_right;
  c1 -= glm::dot(c1, c0) * c0;
  const float l1 = glm::length(c1);
  c1 = l1 > 0 ? c1 / l1 : glm::normalize(glm::cross(c0, std::fabs(c0.y) < 0.9f ? vec3_up : vec3_right));
  const vec3 c2 = glm::cross(c0, c1);
  return glm::normalize(glm::quat_cast(glm::mat3(c0, c1, c2)));
}
}  // namespace

quat rotation_of(const mat4& m, vec3 s) {
  return orthonormal_rotation(vec3(m[0]) * safe_inverse(s.x), vec3(m[1]) * safe_inverse(s.y));
}

pose object_pose(const object& o) {
  if (!chain_mirrored(&o)) return {o.position(), o.rotation()};
  const mat4& m = o.world_matrix();
  return {vec3(m[3]), rotation_of(m, o.lossy_scale())};
}

namespace {
// The local rotation that gives an object of lossy scale `s` and local scale `ls` the world rotation
// `q` under a mirroring parent whose linear part inverts to `parent_inverse` (null: no parent).
quat mirrored_local_rotation(quat q, vec3 s, vec3 ls, const glm::mat3* parent_inverse) {
  glm::mat3 world = glm::mat3_cast(q);
  world[0] *= s.x;
  world[1] *= s.y;
  world[2] *= s.z;
  const glm::mat3 local = parent_inverse ? *parent_inverse * world : world;
  return orthonormal_rotation(local[0] * safe_inverse(ls.x), local[1] * safe_inverse(ls.y));
}
}  // namespace

void set_object_pose(object& o, const pose& p) {
  if (!o.parent() && !chain_mirrored(&o)) {
    o.set_local_pose(p.position, p.rotation);  // as set_position and set_rotation would place it
    return;
  }
  o.set_position(p.position);
  if (!chain_mirrored(&o)) {
    o.set_rotation(p.rotation);
    return;
  }
  const object* parent = o.parent();
  const glm::mat3 parent_inverse = parent ? glm::inverse(glm::mat3(parent->world_matrix())) : glm::mat3(1);
  o.set_local_rotation(
      mirrored_local_rotation(p.rotation, o.lossy_scale(), o.local_scale(), parent ? &parent_inverse : nullptr));
}

void set_object_pose(object& o, const pose& p, parent_frame& cache) {
  const object* parent = o.parent();
  if (!parent) {
    set_object_pose(o, p);
    return;
  }
  if (cache.parent != parent || cache.stamp != parent->world_stamp() || cache.stamp == 0) {
    cache.parent = parent;
    cache.stamp = parent->world_stamp();
    cache.mirrored = chain_mirrored(parent);
    cache.inverse = glm::inverse(parent->world_matrix());
    cache.inverse_rotation = glm::inverse(parent->rotation());
    cache.inverse_linear = glm::inverse(glm::mat3(parent->world_matrix()));
    cache.scale = parent->lossy_scale();
  }
  // As object::set_position and object::set_rotation, or the mirrored case above, compute them.
  const vec3 at = vec3(cache.inverse * vec4(p.position, 1));
  const vec3 ls = o.local_scale();
  if (!cache.mirrored && !mirrored(ls)) {
    o.set_local_pose(at, cache.inverse_rotation * p.rotation);
    return;
  }
  o.set_local_pose(at, mirrored_local_rotation(p.rotation, cache.scale * ls, ls, &cache.inverse_linear));
}

mat4 matrix_below(const object& o, const object* ancestor) {
  if (!ancestor) return o.world_matrix();
  if (&o == ancestor) return mat4(1);
  mat4 m = compose(o.local_position(), o.local_rotation(), o.local_scale());
  for (const object* a = o.parent(); a && a != ancestor; a = a->parent())
    m = compose(a->local_position(), a->local_rotation(), a->local_scale()) * m;
  return m;
}

}  // namespace eng
