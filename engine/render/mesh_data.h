#pragma once
// Vertex data of the primitive meshes (see mesh_renderer.h for their sizes). Triangles wind so that
// (b - a) x (c - a) points out of the surface.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_renderer.h"

namespace eng {

struct mesh_vertex {
  vec3 position;
  vec3 normal;  // unit, pointing out
  vec2 uv;      // 0..1 across each face
};

struct mesh_data {
  std::vector<mesh_vertex> vertices;
  std::vector<std::uint16_t> indices;  // three per triangle
  float radius = 0;                    // bounding sphere radius about the origin, unit scale
};

// Which way a large box or plane is cut so that it follows the world bend (bits, see primitive_mesh).
enum fine_cuts : int { fine_none = 0, fine_x = 1, fine_z = 2, fine_both = 3 };

// The mesh of a primitive, built once and kept. With `cuts`, the box and the plane have their faces
// cut into 16 strips along x (fine_x), along z (fine_z) or a 16 x 16 grid (fine_both), so that large
// ones follow the world bend with few triangles; the other kinds are always the plain ones.
const mesh_data& primitive_mesh(mesh_kind kind, int cuts = fine_none);

inline constexpr int mesh_kind_count = 6;

}  // namespace eng
