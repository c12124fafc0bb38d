/*
 * Converts between Euler degrees, quaternions and matrices; both Euler functions must use the same
 * y, x, z product order to stay inverses.
 */
#include "engine/core/math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

quat euler_to_quat(vec3 d) {
  const vec3 r = glm::radians(d);
  const quat qx = glm::angleAxis(r.x, vec3_right);
  const quat qy = glm::angleAxis(r.y, vec3_up);
  const quat qz = glm::angleAxis(r.z, vec3_forward);
  return qy * qx * qz;
}

static float wrap_degrees(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative such as -1e-6 rounds to exactly 360 in the addition above, so this folds it to
  // 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

vec3 quat_to_euler(quat q) {
  // R = Ry * Rx * Rz; its third row / column give x and y, the second row gives z.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  const float sx = -m[2][1];
  float x, y, z;
  if (std::fabs(sx) < 0.99999f) {
    x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    // With z at 0 the first column is (cos y, 0, -sin y); Euler (90, 30, 10) comes back as (90,
    // 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)), wrap_degrees(glm::degrees(z))};
}

quat angle_axis(float degrees, vec3 axis) {
  const float len = glm::length(axis);
  if (len <= 0) return quat_identity;
  return glm::angleAxis(glm::radians(degrees), axis / len);
}

mat4 compose(vec3 position, quat rotation, vec3 scale) {
  mat4 m = glm::mat4_cast(rotation);
  // Scaling the columns applies the scale before the rotation, along the object's own axes.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = vec4(position, 1);
  return m;
}

}  // namespace eng
