#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/object.h"
#include "engine/physics/convert_bullet.h"
#include "engine/physics/raycast.h"
#include "engine/physics/world_bullet.h"

namespace eng {

using detail::body_rec;
using detail::collider_rec;

namespace {

// The nearest hit on a collider whose object is on a layer of the mask (triggers only when asked).
struct nearest_hit final : btCollisionWorld::RayResultCallback {
  nearest_hit(const physics_world::impl& w, layer_mask m, bool t) : world(w), mask(m), triggers(t) {
    // The GJK cast finds round surfaces (spheres, capsules) to a small fraction of a millimetre.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }

  bool accepts(const collider_rec* c) const {
    return c && (triggers || !c->settings.trigger) && in_mask(mask, c->obj->layer());
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == detail::role_body) return !static_cast<const body_rec*>(o->getUserPointer())->solid.empty();
    return accepts(world.collider_at(o, -1));
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
    // A compound body names the child it hit as the "triangle" index.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const collider_rec* c = world.collider_at(r.m_collisionObject, child);
    if (!accepts(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    hit = c;
    normal = normal_in_world ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }

  const physics_world::impl& world;
  layer_mask mask;
  bool triggers;
  const collider_rec* hit = nullptr;
  btVector3 normal{0, 0, 0};
};

}  // namespace

std::optional<raycast_hit> physics_world::raycast(vec3 origin, vec3 direction, float max_distance, layer_mask mask,
                                                  bool hit_triggers) {
  const float len = glm::length(direction);
  if (!(len > 0) || !(max_distance > 0)) return std::nullopt;
  impl_->flush();
  // Bullet needs a finite ray: an endless one stops far beyond any stage.
  const float reach = std::isfinite(max_distance) ? max_distance : 1e6f;
  const vec3 dir = direction / len;
  const btVector3 from = to_bt(origin), to = to_bt(origin + dir * reach);
  nearest_hit cb(*impl_, mask, hit_triggers);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hit) return std::nullopt;
  raycast_hit h;
  h.collider = cb.hit->comp;
  h.object = cb.hit->obj;
  if (cb.hit->body) {
    h.body = cb.hit->body->comp;
    h.body_object = cb.hit->body->obj;
  }
  h.distance = cb.m_closestHitFraction * reach;
  h.point = origin + dir * h.distance;
  const btScalar n = cb.normal.length();
  h.normal = n > 0 ? from_bt(cb.normal / n) : -dir;
  return h;
}

namespace physics {

std::optional<raycast_hit> raycast(vec3 origin, vec3 direction, float max_distance, layer_mask mask, bool hit_triggers) {
  physics_world* w = physics_world::current();
  return w ? w->raycast(origin, direction, max_distance, mask, hit_triggers) : std::nullopt;
}

}  // namespace physics
}  // namespace eng
