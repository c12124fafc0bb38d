/*
 * Turns a collider description plus a signed object scale into a Bullet shape, its offset in the
 * collider's rigid frame and a volume. build_shape handles box, sphere and capsule itself and
 * hands mesh kinds to mesh_shape_of, which uses a Bullet primitive while the scale keeps the
 * cross-section round and a convex hull otherwise. Scale is baked into the shape, so shape_frame
 * must yield a rigid pose, and it needs the same scale and the inner pose from the build.
 */
#include "engine/physics/shapes_bullet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/convert_bullet.h"

namespace eng {

namespace {

constexpr float default_margin = 0.04f;
constexpr float hull_margin = 0.005f;
constexpr float plane_half_thickness = 0.005f;
// Floor for half sizes and radii, so a zero scale still gives a shape with some extent.
constexpr float tiny = 1e-4f;
constexpr float pi = 3.14159265358979f;

// The tolerance is relative: 1 and 1.00005 match, 1 and 1.001 do not, and two zeros do.
bool nearly_equal(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(std::fabs(a), std::fabs(b)); }

// A box keeps its outer size: Bullet takes the margin from inside, so it must stay below the half size.
std::unique_ptr<btCollisionShape> make_box(vec3 half) {
  half = glm::max(half, vec3(tiny));
  auto box = std::make_unique<btBoxShape>(to_bt(half));
  // A half size of 0.1 gives margin 0.025; from 0.16 up the default 0.04 applies.
  box->setMargin(std::min(default_margin, 0.25f * std::min({half.x, half.y, half.z})));
  return box;
}

// Total runs from tip to tip, while Bullet wants only the straight part: radius 0.5 and total 2
// give 1. A total below the diameter gives 0, a sphere.
std::unique_ptr<btCollisionShape> make_capsule(eng::axis a, float radius, float total) {
  radius = std::max(radius, tiny);
  const float straight = std::max(0.0f, total - 2 * radius);
  switch (a) {
    case eng::axis::x:
      return std::make_unique<btCapsuleShapeX>(radius, straight);
    case eng::axis::z:
      return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default:
      return std::make_unique<btCapsuleShape>(radius, straight);
  }
}

float capsule_volume(float r, float total) {
  return pi * r * r * std::max(0.0f, total - 2 * r) + 4.0f / 3 * pi * r * r * r;
}

// Points of the unit primitives (diameter 1), for hulls under non-uniform scales.
std::vector<vec3> round_points(mesh_shape m) {
  std::vector<vec3> pts;
  constexpr int around = 16;
  if (m == mesh_shape::cylinder) {
    for (int i = 0; i < around; ++i) {
      const float a = 2 * pi * float(i) / around;
      pts.push_back({0.5f * std::cos(a), -0.5f, 0.5f * std::sin(a)});
      pts.push_back({0.5f * std::cos(a), 0.5f, 0.5f * std::sin(a)});
    }
    return pts;
  }
  // Sphere, or capsule: the two half spheres moved apart by 1, the equator ring on both ends.
  const float lift = m == mesh_shape::capsule ? 0.5f : 0.0f;
  constexpr int rings = 8;
  pts.push_back({0, 0.5f + lift, 0});
  pts.push_back({0, -0.5f - lift, 0});
  // Rings 0 and 8 would collapse onto the poles already added, so the loop covers 1 to 7; ring 4
  // is the equator.
  for (int r = 1; r < rings; ++r) {
    const float polar = pi * float(r) / rings;
    const float y = 0.5f * std::cos(polar), ring = 0.5f * std::sin(polar);
    for (int i = 0; i < around; ++i) {
      const float a = 2 * pi * float(i) / around;
      const vec3 p{ring * std::cos(a), y, ring * std::sin(a)};
      if (lift == 0) {
        pts.push_back(p);
      } else if (2 * r == rings) {
        pts.push_back(p + vec3(0, lift, 0));
        pts.push_back(p - vec3(0, lift, 0));
      } else {
        pts.push_back(p + vec3(0, 2 * r < rings ? lift : -lift, 0));
      }
    }
  }
  return pts;
}

std::unique_ptr<btCollisionShape> make_hull(const std::vector<vec3>& unit_points, vec3 scale) {
  auto hull = std::make_unique<btConvexHullShape>();
  // The scale keeps its sign here, which is how a mirrored wedge gets its shape. Passing false
  // puts off the bounds update until all points are in.
  for (const vec3& p : unit_points) hull->addPoint(to_bt(p * scale), false);
  hull->recalcLocalAabb();
  hull->setMargin(hull_margin);
  return hull;
}

// Hulls take the signed scale s; primitives and volumes take its absolute value as.
built_shape mesh_shape_of(mesh_shape mesh, vec3 s, vec3 as) {
  built_shape out;
  switch (mesh) {
    case mesh_shape::box:
      out.shape = make_box(0.5f * as);
      out.volume = as.x * as.y * as.z;
      break;
    case mesh_shape::plane:
      // A thin box whose top face is the plane.
      out.shape = make_box({0.5f * as.x, plane_half_thickness, 0.5f * as.z});
      // Lowering the centre by half the thickness puts the top face at y = 0.
      out.inner.position = {0, -plane_half_thickness, 0};
      out.volume = as.x * as.z * 2 * plane_half_thickness;
      break;
    case mesh_shape::sphere:
      if (nearly_equal(as.x, as.y) && nearly_equal(as.y, as.z)) {
        out.shape = std::make_unique<btSphereShape>(std::max(0.5f * as.x, tiny));
      } else {
        out.shape = make_hull(round_points(mesh), s);
      }
      out.volume = pi / 6 * as.x * as.y * as.z;
      break;
    case mesh_shape::cylinder:
      // Only x and z must match, since y is the cylinder's length.
      if (nearly_equal(as.x, as.z)) {
        const vec3 half = glm::max(0.5f * as, vec3(tiny));
        auto cyl = std::make_unique<btCylinderShape>(to_bt(half));
        cyl->setMargin(std::min(default_margin, 0.25f * std::min(half.x, half.y)));
        out.shape = std::move(cyl);
      } else {
        out.shape = make_hull(round_points(mesh), s);
      }
      out.volume = pi / 4 * as.x * as.y * as.z;
      break;
    case mesh_shape::capsule:
      if (nearly_equal(as.x, as.z)) {
        // The unit capsule is 2 tall and 1 wide, hence the doubled y.
        out.shape = make_capsule(eng::axis::y, 0.5f * as.x, 2 * as.y);
      } else {
        out.shape = make_hull(round_points(mesh), s);
      }
      // An uneven cross-section counts as a round one of the wider radius; this affects mass
      // sharing, not the hull.
      out.volume = capsule_volume(0.5f * std::max(as.x, as.z), 2 * as.y);
      break;
    case mesh_shape::wedge: {
      static const std::vector<vec3> wedge = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f},
                                              {0.5f, -0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, 0.5f}};
      out.shape = make_hull(wedge, s);
      // The wedge fills half of its box.
      out.volume = 0.5f * as.x * as.y * as.z;
      break;
    }
  }
  return out;
}

}  // namespace

built_shape build_shape(const collider_shape& desc, vec3 s) {
  const vec3 as = glm::abs(s);
  built_shape out;
  switch (desc.k) {
    case collider_shape::kind::box: {
      const vec3 size = glm::abs(desc.size) * as;
      out.shape = make_box(0.5f * size);
      out.volume = size.x * size.y * size.z;
      break;
    }
    case collider_shape::kind::sphere: {
      const float r = std::max(std::fabs(desc.radius) * std::max({as.x, as.y, as.z}), tiny);
      out.shape = std::make_unique<btSphereShape>(r);
      out.volume = 4.0f / 3 * pi * r * r * r;
      break;
    }
    case collider_shape::kind::capsule: {
      const int a = int(desc.direction);
      const float along = as[a];
      // The two axes other than a: for y (1) these are z (2) and x (0).
      const float across = std::max(as[(a + 1) % 3], as[(a + 2) % 3]);
      const float r = std::fabs(desc.radius) * across;
      // With radius 0.5, height 2 along y and scale (1, 3, 2), r is 1 and total is 6.
      const float total = std::max(std::fabs(desc.height) * along, 2 * r);
      out.shape = make_capsule(desc.direction, r, total);
      out.volume = capsule_volume(r, total);
      break;
    }
    case collider_shape::kind::mesh:
      out = mesh_shape_of(desc.mesh, s, as);
      break;
  }
  return out;
}

pose shape_frame(const collider_shape& desc, const mat4& m, vec3 scale, const pose& inner) {
  // The centre goes through the full matrix, scale included, but inner is applied after the rigid
  // pose, so a plane's small offset is never scaled.
  return pose{vec3(m * vec4(desc.center, 1)), rotation_of(m, scale)} * inner;
}

}  // namespace eng
