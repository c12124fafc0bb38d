#include "engine/render/mesh_data.h"

#include <array>
#include <cmath>

namespace eng {

namespace {

constexpr float k_pi = 3.14159265358979f;

struct builder {
  mesh_data m;
  std::uint16_t vertex(vec3 p, vec3 n, vec2 uv) {
    m.vertices.push_back({p, n, uv});
    return std::uint16_t(m.vertices.size() - 1);
  }
  void tri(std::uint16_t a, std::uint16_t b, std::uint16_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }
  // A flat quad a-b-c-d in order around its rim; the winding follows the given normal.
  void quad(vec3 a, vec3 b, vec3 c, vec3 d, vec3 n) {
    const std::uint16_t ia = vertex(a, n, {0, 0}), ib = vertex(b, n, {1, 0}), ic = vertex(c, n, {1, 1}),
                        id = vertex(d, n, {0, 1});
    if (glm::dot(glm::cross(b - a, c - a), n) >= 0) {
      tri(ia, ib, ic);
      tri(ia, ic, id);
    } else {
      tri(ia, ic, ib);
      tri(ia, id, ic);
    }
  }
  // A flat quad cut into cu x cv cells: corner a, edges u and v (a + u + v is the far corner).
  void grid(vec3 a, vec3 u, vec3 v, vec3 n, int cu, int cv) {
    const std::uint16_t base = std::uint16_t(m.vertices.size());
    for (int j = 0; j <= cv; ++j)
      for (int i = 0; i <= cu; ++i) {
        const float fu = float(i) / float(cu), fv = float(j) / float(cv);
        vertex(a + u * fu + v * fv, n, {fu, fv});
      }
    const bool keep = glm::dot(glm::cross(u, v), n) >= 0;
    const int stride = cu + 1;
    for (int j = 0; j < cv; ++j)
      for (int i = 0; i < cu; ++i) {
        const auto p = std::uint16_t(base + j * stride + i), pu = std::uint16_t(p + 1);
        const auto pv = std::uint16_t(p + stride), puv = std::uint16_t(pv + 1);
        if (keep) {
          tri(p, pu, puv);
          tri(p, puv, pv);
        } else {
          tri(p, puv, pu);
          tri(p, pv, puv);
        }
      }
  }
  void triangle(vec3 a, vec3 b, vec3 c, vec3 n) {
    const std::uint16_t ia = vertex(a, n, {0, 0}), ib = vertex(b, n, {1, 0}), ic = vertex(c, n, {0.5f, 1});
    if (glm::dot(glm::cross(b - a, c - a), n) >= 0)
      tri(ia, ib, ic);
    else
      tri(ia, ic, ib);
  }
  mesh_data done() {
    for (auto& v : m.vertices) m.radius = std::max(m.radius, glm::length(v.position));
    return std::move(m);
  }
};

// A unit box whose faces are cut into cells_x cells along x and cells_z along z (never along y: the
// world bend moves points by their x and z alone, so straight vertical edges stay straight).
mesh_data make_box(int cells_x, int cells_z) {
  builder b;
  const int cells[3] = {cells_x, 1, cells_z};
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      vec3 n(0);
      n[axis] = s;
      vec3 u(0), v(0);
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      const vec3 c = n * h;
      const int cu = cells[(axis + 1) % 3], cv = cells[(axis + 2) % 3];
      if (cu <= 1 && cv <= 1)
        b.quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
      else
        b.grid(c - u - v, u * 2.0f, v * 2.0f, n, cu, cv);
    }
  }
  return b.done();
}

mesh_data make_plane(int cells_x, int cells_z) {
  builder b;
  if (cells_x <= 1 && cells_z <= 1)
    b.quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
  else
    b.grid({-0.5f, 0, -0.5f}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, cells_x, cells_z);
  return b.done();
}

mesh_data make_wedge() {
  // A ramp: bottom at y -0.5, the slope rising from the front edge (z -0.5) to the top of the back (z +0.5).
  builder b;
  const vec3 fl{-0.5f, -0.5f, -0.5f}, fr{0.5f, -0.5f, -0.5f}, bl{-0.5f, -0.5f, 0.5f}, br{0.5f, -0.5f, 0.5f},
      tl{-0.5f, 0.5f, 0.5f}, tr{0.5f, 0.5f, 0.5f};
  b.quad(fl, fr, br, bl, {0, -1, 0});
  b.quad(bl, br, tr, tl, {0, 0, 1});
  b.quad(fl, fr, tr, tl, glm::normalize(vec3(0, 1, -1)));
  b.triangle(fl, bl, tl, {-1, 0, 0});
  b.triangle(fr, br, tr, {1, 0, 0});
  return b.done();
}

// A surface of revolution about y: rings of (radius, y, normal in the x-y plane of the profile).
struct ring {
  float r, y;
  vec2 n;  // (radial, up)
  float v;
};

void revolve(builder& b, const std::vector<ring>& rings, int sides) {
  const std::uint16_t base = std::uint16_t(b.m.vertices.size());
  for (const ring& rg : rings) {
    for (int i = 0; i <= sides; ++i) {
      const float a = 2 * k_pi * float(i) / float(sides);
      const float cx = std::sin(a), cz = std::cos(a);
      b.vertex({rg.r * cx, rg.y, rg.r * cz}, glm::normalize(vec3(rg.n.x * cx, rg.n.y, rg.n.x * cz)),
               {float(i) / float(sides), rg.v});
    }
  }
  const int stride = sides + 1;
  for (std::size_t k = 0; k + 1 < rings.size(); ++k) {
    for (int i = 0; i < sides; ++i) {
      const auto a = std::uint16_t(base + k * stride + i), c = std::uint16_t(a + 1);
      const auto up = std::uint16_t(a + stride), upc = std::uint16_t(up + 1);
      // Ring k is below ring k + 1; going round increases the angle toward +x from +z.
      b.tri(a, c, up);
      b.tri(c, upc, up);
    }
  }
}

void disc(builder& b, float y, float r, float ny, int sides) {
  const vec3 n(0, ny, 0);
  const std::uint16_t c = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * k_pi * float(i) / float(sides), a1 = 2 * k_pi * float(i + 1) / float(sides);
    const vec3 p0{r * std::sin(a0), y, r * std::cos(a0)}, p1{r * std::sin(a1), y, r * std::cos(a1)};
    const std::uint16_t i0 = b.vertex(p0, n, {0.5f + p0.x, 0.5f + p0.z}),
                        i1 = b.vertex(p1, n, {0.5f + p1.x, 0.5f + p1.z});
    if (glm::dot(glm::cross(p0 - vec3(0, y, 0), p1 - vec3(0, y, 0)), n) >= 0)
      b.tri(c, i0, i1);
    else
      b.tri(c, i1, i0);
  }
}

std::vector<ring> hemisphere(float cy, float r, bool top, int steps, float v0, float v1) {
  std::vector<ring> out;
  for (int k = 0; k <= steps; ++k) {
    const float t = float(k) / float(steps);
    // From the equator to the pole (top) or from the pole to the equator (bottom), bottom to top.
    const float a = top ? t * k_pi / 2 : -k_pi / 2 + t * k_pi / 2;
    out.push_back({r * std::cos(a), cy + r * std::sin(a), {std::cos(a), std::sin(a)}, v0 + (v1 - v0) * t});
  }
  return out;
}

mesh_data make_sphere() {
  builder b;
  std::vector<ring> rings = hemisphere(0, 0.5f, false, 8, 0, 0.5f);
  std::vector<ring> top = hemisphere(0, 0.5f, true, 8, 0.5f, 1);
  rings.insert(rings.end(), top.begin() + 1, top.end());
  revolve(b, rings, 24);
  return b.done();
}

mesh_data make_cylinder() {
  builder b;
  revolve(b, {{0.5f, -0.5f, {1, 0}, 0}, {0.5f, 0.5f, {1, 0}, 1}}, 24);
  disc(b, 0.5f, 0.5f, 1, 24);
  disc(b, -0.5f, 0.5f, -1, 24);
  return b.done();
}

mesh_data make_capsule() {
  builder b;
  std::vector<ring> rings = hemisphere(-0.5f, 0.5f, false, 6, 0, 0.25f);
  std::vector<ring> top = hemisphere(0.5f, 0.5f, true, 6, 0.75f, 1);
  rings.insert(rings.end(), top.begin(), top.end());
  revolve(b, rings, 24);
  return b.done();
}

}  // namespace

const mesh_data& primitive_mesh(mesh_kind kind, int cuts) {
  constexpr int n = 16;
  static const std::array<mesh_data, mesh_kind_count> plain = {make_box(1, 1), make_sphere(), make_cylinder(),
                                                               make_capsule(), make_wedge(),  make_plane(1, 1)};
  // By the cut bits: 1 along x, 2 along z, 3 both.
  static const std::array<mesh_data, 3> fine_box = {make_box(n, 1), make_box(1, n), make_box(n, n)},
                                        fine_plane = {make_plane(n, 1), make_plane(1, n), make_plane(n, n)};
  const int i = int(kind);
  cuts &= fine_both;
  if (cuts && kind == mesh_kind::box) return fine_box[std::size_t(cuts - 1)];
  if (cuts && kind == mesh_kind::plane) return fine_plane[std::size_t(cuts - 1)];
  return plain[std::size_t(i >= 0 && i < mesh_kind_count ? i : 0)];
}

}  // namespace eng
