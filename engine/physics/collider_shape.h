#pragma once
// What a collider describes to the physics world: one shape in the collider object's own space,
// before the object's world scale is applied (the world applies it, mirroring included).
#include <span>

#include "engine/core/math.h"

namespace eng {

// The unit primitives a mesh collider can take, the same ones the mesh renderer draws: box 1x1x1,
// sphere and cylinder of diameter 1 and height 1 (along y), capsule of diameter 1 and height 2 (along y),
// wedge 1x1x1 (a ramp rising toward +z), plane 1x1 facing +y; all centred on the origin.
enum class mesh_shape { box, sphere, cylinder, capsule, wedge, plane };
inline std::span<const char* const> enum_names(mesh_shape) {
  static const char* n[] = {"box", "sphere", "cylinder", "capsule", "wedge", "plane"};
  return n;
}

// An axis of the collider's own space.
enum class axis { x, y, z };
inline std::span<const char* const> enum_names(axis) {
  static const char* n[] = {"x", "y", "z"};
  return n;
}

struct collider_shape {
  enum class kind { box, sphere, capsule, mesh };
  kind k = kind::box;
  vec3 center{0};                      // local position of the shape's centre, units
  vec3 size{1};                        // box: full edge lengths, units
  float radius = 0.5f;                 // sphere, capsule: units
  float height = 2;                    // capsule: total length along its axis, caps included, units
  eng::axis direction = eng::axis::y;  // capsule: the axis it lies along
  mesh_shape mesh = mesh_shape::box;   // mesh: which primitive

  bool operator==(const collider_shape&) const = default;
};

}  // namespace eng
