#pragma once
// Vector, rotation and colour types of the engine, with the axis and Euler conventions of the game:
// +x right, +y up, +z forward; Euler angles in degrees applied z, then x, then y.
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using vec2 = glm::vec2;
using vec3 = glm::vec3;
using vec4 = glm::vec4;
using quat = glm::quat;
using mat4 = glm::mat4;

// RGBA colour, each channel 0..1.
struct color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const color&) const = default;
};

// Rotation from Euler angles in degrees: q = qy * qx * qz.
quat euler_to_quat(vec3 degrees);
// Euler angles in degrees (each in [0, 360)) that give q under euler_to_quat.
vec3 quat_to_euler(quat q);
// Rotation of `degrees` about `axis` (need not be unit length).
quat angle_axis(float degrees, vec3 axis);
// Translation * rotation * scale.
mat4 compose(vec3 position, quat rotation, vec3 scale);

inline constexpr vec3 vec3_zero{0, 0, 0};
inline constexpr vec3 vec3_one{1, 1, 1};
inline constexpr vec3 vec3_up{0, 1, 0};
inline constexpr vec3 vec3_right{1, 0, 0};
inline constexpr vec3 vec3_forward{0, 0, 1};
inline const quat quat_identity{1, 0, 0, 0};

}  // namespace eng
