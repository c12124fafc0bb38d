// Ray casts: Bullet's broadphase finds the candidates; boxes and spheres (most colliders) are
// intersected exactly here, other shapes by Bullet's convex ray cast. A ray changes nothing in the
// world: colliders added or moved since the last step, and static ones whose moves far from every body
// Bullet has not been told of, are tested where their objects are now, apart from Bullet.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/convert_bullet.h"
#include "engine/physics/raycast.h"
#include "engine/physics/world_bullet.h"

namespace eng {

using detail::body_rec;
using detail::collider_rec;
using detail::collider_settings;

namespace {

// The nearest accepted hit along one ray; distances in units from the origin.
struct ray_query final : btBroadphaseRayCallback {
  ray_query(const physics_world::impl& w, btVector3 o, btVector3 d, float len, layer_mask m, bool t)
      : world(w), origin(o), dir(d), length(len), mask(m), triggers(t), best(len) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = d[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / d[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = len;
  }

  bool accepts(const collider_rec* c) const {
    return c && (triggers || !c->settings.trigger) && in_mask(mask, c->obj->layer());
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == detail::role_body) {
      const auto* b = static_cast<const body_rec*>(o->getUserPointer());
      if (world.stale(*b)) return true;  // tested where its object is now (pending())
      body(b, o, o->getWorldTransform());
    } else if (o->getUserIndex() == detail::role_collider) {
      const auto* c = static_cast<const collider_rec*>(o->getUserPointer());
      if (!c->body && world.stale(*c)) return true;
      if (c->body && world.stale(*c->body)) return true;
      test(c, o, o->getCollisionShape(), o->getWorldTransform());
    }
    return true;
  }

  void body(const body_rec* b, const btCollisionObject* o, const btTransform& t) {
    const btCollisionShape* s = o->getCollisionShape();
    if (b->solid.size() == 1) {
      test(b->solid[0], o, s, t);
    } else if (s->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(s);
      for (int i = 0; i < compound->getNumChildShapes() && std::size_t(i) < b->solid.size(); ++i)
        test(b->solid[std::size_t(i)], o, compound->getChildShape(i), t * compound->getChildTransform(i));
    }
  }

  // What Bullet does not know yet: colliders waiting to enter, and objects moved since the last step,
  // each at its object's present placement.
  void pending() {
    for (const collider_rec* c : world.queue) {
      if (c->placed || !c->comp) continue;
      const collider_settings s{c->comp->shape(), c->comp->is_trigger(), c->comp->friction(), c->comp->bounciness()};
      if (!(triggers || !s.trigger) || !in_mask(mask, c->obj->layer())) continue;
      const vec3 scale = c->obj->lossy_scale();
      const built_shape shape = build_shape(s.shape, scale);
      test_at(c, shape.shape.get(), shape_frame(s.shape, c->obj->world_matrix(), scale, shape.inner));
    }
    // What moved since the last step: the lists are made once for all the rays until more moves.
    if (world.ray_pending_of != world.moved.size()) {
      world.ray_pending.clear();
      world.ray_pending_bodies.clear();
      for (const object* obj : world.moved) {
        auto it = world.watched.find(obj);
        if (it == world.watched.end()) continue;
        if (it->second.body) world.ray_pending_bodies.push_back(it->second.body);
        for (const collider_rec* c : it->second.colliders)
          if (!c->body) world.ray_pending.push_back(c);
      }
      world.ray_pending_of = world.moved.size();
    }
    for (const body_rec* b : world.ray_pending_bodies) {
      if (!b->in_world || !world.stale(*b)) continue;
      body(b, b->bt.get(), to_bt(object_pose(*b->obj) * b->principal));
      for (const collider_rec* m : b->members)
        if (m->own && m->settings.trigger)
          test_at(m, m->shape.shape.get(), object_pose(*b->obj) * b->principal * m->offset);
    }
    for (const collider_rec* c : world.ray_pending)
      if (!c->held) moved_static(c);
    for (const collider_rec* c : world.held) moved_static(c);
  }

  // A static collider where its object is now.
  void moved_static(const collider_rec* c) {
    if (!world.stale(*c) || !accepts(c)) return;
    if (c->ray_stamp != c->obj->world_stamp()) {
      const vec3 scale = c->obj->lossy_scale();
      c->ray_rescaled = scale != c->scale;
      if (!c->ray_rescaled)
        c->ray_frame = to_bt(shape_frame(c->settings.shape, c->obj->world_matrix(), scale, c->shape.inner));
      c->ray_stamp = c->obj->world_stamp();
    }
    if (c->ray_rescaled) {  // a new size: a shape of its own for this ray
      const vec3 scale = c->obj->lossy_scale();
      const built_shape shape = build_shape(c->settings.shape, scale);
      test_at(c, shape.shape.get(), shape_frame(c->settings.shape, c->obj->world_matrix(), scale, shape.inner));
      return;
    }
    // The ray passes farther from its object than any point of its shape: no hit.
    const btVector3 at = to_bt(vec3(c->obj->world_matrix()[3]));
    const btScalar along = std::clamp((at - origin).dot(dir), btScalar(0), best);
    if ((origin + dir * along - at).length2() > btScalar(c->reach) * c->reach) return;
    test_in(c, c->shape.shape.get(), c->ray_frame);
  }

  void test_at(const collider_rec* c, const btCollisionShape* s, const pose& p) { test_in(c, s, to_bt(p)); }
  void test_in(const collider_rec* c, const btCollisionShape* s, const btTransform& t) {
    if (!s) return;
    if (s->getShapeType() == BOX_SHAPE_PROXYTYPE || s->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      test(c, nullptr, s, t);  // exact tests of our own, no Bullet object needed
      return;
    }
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(s));
    probe.setWorldTransform(t);
    test(c, &probe, s, t);
  }

  void test(const collider_rec* c, const btCollisionObject* o, const btCollisionShape* s, const btTransform& t) {
    if (!accepts(c)) return;
    switch (s->getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        box(c, static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin(), t);
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        sphere(c, static_cast<const btSphereShape*>(s)->getRadius(), t.getOrigin());
        break;
      default:
        general(c, o, s, t);
        break;
    }
  }

  void record(const collider_rec* c, btScalar d, const btVector3& n) {
    if (d < 0 || d >= best) return;
    best = d;
    hit = c;
    normal = n;
  }

  // Slabs in the box's own frame; a ray starting inside is no hit.
  void box(const collider_rec* c, const btVector3& half, const btTransform& t) {
    const btMatrix3x3& basis = t.getBasis();
    const btVector3 o = (origin - t.getOrigin()) * basis;  // into the box frame
    const btVector3 d = dir * basis;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int face = -1;
    btScalar face_sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < btScalar(1e-12)) {
        if (std::fabs(o[i]) > half[i]) return;
        continue;
      }
      btScalar t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
      const btScalar sign = d[i] > 0 ? -1 : 1;
      if (t1 > t2) std::swap(t1, t2);
      if (t1 > enter) {
        enter = t1;
        face = i;
        face_sign = sign;
      }
      leave = std::min(leave, t2);
      if (enter > leave) return;
    }
    if (face < 0 || enter < 0) return;
    btVector3 n(0, 0, 0);
    n[face] = face_sign;
    record(c, enter, basis * n);
  }

  void sphere(const collider_rec* c, btScalar r, const btVector3& center) {
    const btVector3 m = origin - center;
    const btScalar b = m.dot(dir), cc = m.length2() - r * r;
    if (cc < 0) return;  // starts inside
    const btScalar disc = b * b - cc;
    if (b > 0 || disc < 0) return;
    const btScalar d = -b - std::sqrt(disc);
    record(c, d, (origin + dir * d - center) / r);
  }

  // Bullet's GJK ray cast, which finds round surfaces to a small fraction of a millimetre.
  struct single final : btCollisionWorld::RayResultCallback {
    single() { m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normal_in_world) override {
      if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      normal = normal_in_world ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
    btMatrix3x3 basis;
    btVector3 normal{0, 0, 0};
  };

  void general(const collider_rec* c, const btCollisionObject* o, const btCollisionShape* s, const btTransform& t) {
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(origin);
    to.setOrigin(origin + dir * best);
    single cb;
    cb.basis = t.getBasis();
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), s, t, cb);
    if (!cb.hasHit()) return;
    const btScalar len = cb.normal.length();
    // Bullet reports a ray that starts inside a convex shape as a hit at its origin: no hit for us.
    if (cb.m_closestHitFraction <= 0) return;
    record(c, cb.m_closestHitFraction * best, len > 0 ? cb.normal / len : -dir);
  }

  const physics_world::impl& world;
  btVector3 origin, dir;
  float length;
  layer_mask mask;
  bool triggers;
  btScalar best;
  const collider_rec* hit = nullptr;
  btVector3 normal{0, 0, 0};
};

}  // namespace

std::optional<raycast_hit> physics_world::raycast(vec3 origin, vec3 direction, float max_distance, layer_mask mask,
                                                  bool hit_triggers) {
  const float len = glm::length(direction);
  if (!(len > 0) || !(max_distance > 0)) return std::nullopt;
  // Bullet needs a finite ray: an endless one stops far beyond any stage.
  const float reach = std::isfinite(max_distance) ? max_distance : 1e6f;
  const vec3 dir = direction / len;
  ray_query q(*impl_, to_bt(origin), to_bt(dir), reach, mask, hit_triggers);
  impl_->broadphase.rayTest(to_bt(origin), to_bt(origin + dir * reach), q);
  q.pending();
  if (!q.hit) return std::nullopt;
  raycast_hit h;
  h.collider = q.hit->comp;
  h.object = q.hit->obj;
  // A collider still waiting to enter belongs to the body it will join.
  const body_rec* owner = q.hit->placed ? q.hit->body : impl_->body_for(q.hit->obj);
  if (owner) {
    h.body = owner->comp;
    h.body_object = owner->obj;
  }
  h.distance = float(q.best);
  h.point = origin + dir * h.distance;
  const btScalar n = q.normal.length();
  h.normal = n > 0 ? from_bt(q.normal / n) : -dir;
  return h;
}

namespace physics {

std::optional<raycast_hit> raycast(vec3 origin, vec3 direction, float max_distance, layer_mask mask,
                                   bool hit_triggers) {
  physics_world* w = physics_world::current();
  return w ? w->raycast(origin, direction, max_distance, mask, hit_triggers) : std::nullopt;
}

}  // namespace physics
}  // namespace eng
