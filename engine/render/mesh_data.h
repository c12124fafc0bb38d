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

// The mesh of a primitive, built once and kept. The fine box and plane have their faces cut into a
// 16 x 16 grid, so that large ones follow the world bend; the other fine meshes are the plain ones.
const mesh_data& primitive_mesh(mesh_kind kind, bool fine = false);

inline constexpr int mesh_kind_count = 6;

}  // namespace eng
