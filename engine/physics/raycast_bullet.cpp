// Ray casts: Bullet's broadphase finds the candidates; boxes and spheres (most colliders) are
// intersected exactly here, other shapes by Bullet's convex ray cast. A ray changes nothing in the
// world: colliders added or moved since the last step, and static ones whose moves far from every body
// Bullet has not been told of, are tested where their objects are now, apart from Bullet. A ray batch
// gathers the same candidates once for many rays and tests them in the same order, so that each of
// its rays is answered exactly as a single cast would be.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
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

  // A leaf of Bullet's trees, taken when the ray passes through its box by Bullet's own ray test.
  void leaf(const btDbvtNode* n) {
    const btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
    btScalar tmin = 1;
    if (btRayAabb2(origin, m_rayDirectionInverse, m_signs, bounds, tmin, 0, m_lambda_max))
      process(static_cast<const btDbvtProxy*>(n->data));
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
    pending_bodies();
    for (const collider_rec* c : world.ray_pending)
      if (!c->held) moved_static(c);
    for (const collider_rec* c : world.held) moved_static(c);
  }

  // Colliders waiting to enter, and bodies moved since the last step.
  void pending_bodies() {
    queued();
    list_pending(world);
    for (const body_rec* b : world.ray_pending_bodies) {
      if (!b->in_world || !world.stale(*b)) continue;
      moved_body(b, to_bt(object_pose(*b->obj) * b->principal));
    }
  }

  // A body moved since the last step, at its object's present frame.
  void moved_body(const body_rec* b, const btTransform& frame) {
    body(b, b->bt.get(), frame);
    for (const collider_rec* m : b->members)
      if (m->own && m->settings.trigger)
        test_at(m, m->shape.shape.get(), object_pose(*b->obj) * b->principal * m->offset);
  }

  // Colliders waiting to enter.
  void queued() {
    for (const collider_rec* c : world.queue) {
      if (c->placed || !c->comp) continue;
      const collider_settings s{c->comp->shape(), c->comp->is_trigger(), c->comp->friction(), c->comp->bounciness()};
      if (!(triggers || !s.trigger) || !in_mask(mask, c->obj->layer())) continue;
      const vec3 scale = c->obj->lossy_scale();
      const built_shape shape = build_shape(s.shape, scale);
      test_at(c, shape.shape.get(), shape_frame(s.shape, c->obj->world_matrix(), scale, shape.inner));
    }
  }

  // What moved since the last step: the lists are made once for all the rays until more moves.
  static void list_pending(const physics_world::impl& world) {
    if (world.ray_pending_of == world.moved.size()) return;
    world.ray_pending.clear();
    world.ray_pending_bodies.clear();
    for (const detail::watched* w : world.moved) {
      if (w->body) world.ray_pending_bodies.push_back(w->body);
      for (const collider_rec* c : w->colliders)
        if (!c->body) world.ray_pending.push_back(c);
    }
    world.ray_pending_of = world.moved.size();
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

// The answer of a finished query.
std::optional<raycast_hit> answer(const physics_world::impl& world, const ray_query& q, vec3 origin, vec3 dir) {
  if (!q.hit) return std::nullopt;
  raycast_hit h;
  h.collider = q.hit->comp;
  h.object = q.hit->obj;
  // A collider still waiting to enter belongs to the body it will join.
  const body_rec* owner = q.hit->placed ? q.hit->body : world.body_for(q.hit->obj);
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

// Room round a single ray's box for rounding, units (a leaf's box is wider than its shape by more).
constexpr btScalar ray_box_margin = 0.01f;

// A ray's unit direction and finite length; false for no ray at all.
bool ray_of(vec3 direction, float max_distance, vec3& dir, float& reach) {
  const float len = glm::length(direction);
  if (!(len > 0) || !(max_distance > 0)) return false;
  // Bullet needs a finite ray: an endless one stops far beyond any stage.
  reach = std::isfinite(max_distance) ? max_distance : 1e6f;
  dir = direction / len;
  return true;
}

}  // namespace

std::optional<raycast_hit> physics_world::raycast(vec3 origin, vec3 direction, float max_distance, layer_mask mask,
                                                  bool hit_triggers) {
  vec3 dir;
  float reach;
  if (!ray_of(direction, max_distance, dir, reach)) return std::nullopt;
  ray_query q(*impl_, to_bt(origin), to_bt(dir), reach, mask, hit_triggers);
  // The leaves that reach into the ray's box, walked as Bullet's ray test walks them (the tree of
  // moving objects, then that of resting ones, each depth first), and among them those whose boxes
  // the ray passes through by Bullet's own test: a box the ray passes through has every box above it
  // passed through too, so these are the leaves Bullet's ray test finds, in its order. A box test per
  // inner node is cheaper than Bullet's ray test per node.
  const btVector3 from = to_bt(origin), to = to_bt(origin + dir * reach);
  struct visit final : btDbvt::ICollide {
    ray_query* q = nullptr;
    void Process(const btDbvtNode* n) override { q->leaf(n); }
  } v;
  v.q = &q;
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const btVector3 m(ray_box_margin, ray_box_margin, ray_box_margin);
  const btDbvtVolume box = btDbvtVolume::FromMM(lo - m, hi + m);
  for (const btDbvt& set : impl_->broadphase.m_sets) set.collideTV(set.m_root, box, v);
  q.pending();
  return answer(*impl_, q, origin, dir);
}

namespace physics {

std::optional<raycast_hit> raycast(vec3 origin, vec3 direction, float max_distance, layer_mask mask,
                                   bool hit_triggers) {
  physics_world* w = physics_world::current();
  return w ? w->raycast(origin, direction, max_distance, mask, hit_triggers) : std::nullopt;
}

// What a batch gathered, valid while the world stands as it was then.
struct ray_batch::impl {
  physics_world* world = nullptr;
  bool ready = false;
  btVector3 lo{0, 0, 0}, hi{0, 0, 0};  // the box rays stay in
  // The box in columns (x, z), and which of a list's entries stand over each column: `first` gives
  // each column's run of `items` (indices into the list, in the list's order).
  btScalar cell_x = 1, cell_z = 1;
  int nx = 0, nz = 0;
  struct by_column {
    std::vector<std::uint32_t> first, items;
  };
  // Bullet's leaves that reach into the box, in the order its ray test visits them, with the layers of
  // the colliders each stands for.
  std::vector<const btDbvtNode*> leaves;
  std::vector<layer_mask> leaf_layers;
  by_column leaf_columns;
  // Bodies moved since the last step whose shapes may reach into the box, with their present frames,
  // and static colliders moved since the last step (or held) that may, in the order rays test them.
  struct moved_body {
    const body_rec* body;
    btTransform frame;
  };
  std::vector<moved_body> bodies;
  std::vector<const collider_rec*> statics;
  std::vector<std::uint8_t> rescaled;  // of each static: its object's scale changed since it was built
  by_column static_columns;
  // The world as gathered: a change in the newest placement stamp, or in its lists, means objects
  // moved or the world stepped.
  std::uint64_t stamp_of = 0;
  std::size_t moved_of = 0, queue_of = 0, held_of = 0;

  // The column at x (z), the nearest one for a place outside the box.
  static int column(btScalar v, btScalar from, btScalar size, int n) {
    const btScalar f = (v - from) / size;
    return !(f > 0) ? 0 : f >= btScalar(n) ? n - 1 : int(f);
  }
  int column_x(btScalar x) const { return column(x, lo.x(), cell_x, nx); }
  int column_z(btScalar z) const { return column(z, lo.z(), cell_z, nz); }
  bool inside(const btVector3& p) const {
    return p.x() >= lo.x() && p.x() <= hi.x() && p.y() >= lo.y() && p.y() <= hi.y() && p.z() >= lo.z() &&
           p.z() <= hi.z();
  }
  // Lists the entries by column, from each entry's footprint (x and z from..to).
  template <class Footprint>
  void index(by_column& out, std::size_t count, Footprint footprint) const {
    out.first.assign(std::size_t(nx * nz) + 1, 0);
    spans.resize(count);
    btVector3 a, b;
    for (std::size_t e = 0; e < count; ++e) {
      footprint(e, a, b);
      spans[e] = {column_x(a.x()), column_x(b.x()), column_z(a.z()), column_z(b.z())};
      for (int z = spans[e][2]; z <= spans[e][3]; ++z)
        for (int x = spans[e][0]; x <= spans[e][1]; ++x) ++out.first[std::size_t(z * nx + x) + 1];
    }
    for (std::size_t k = 1; k < out.first.size(); ++k) out.first[k] += out.first[k - 1];
    out.items.resize(out.first.back());
    fill.assign(out.first.begin(), out.first.end() - 1);
    for (std::size_t e = 0; e < count; ++e)
      for (int z = spans[e][2]; z <= spans[e][3]; ++z)
        for (int x = spans[e][0]; x <= spans[e][1]; ++x) out.items[fill[std::size_t(z * nx + x)]++] = std::uint32_t(e);
  }
  mutable std::vector<std::uint32_t> fill;
  mutable std::vector<std::array<int, 4>> spans;  // each entry's columns: x from, to, z from, to
};

namespace {
// Room added round the box when gathering: far more than rounding, so that no leaf or collider a ray
// in the box meets is left out. Units.
constexpr btScalar gather_margin = 0.01f;
// Units a column is wide across x and along z: long and narrow, since rays in a batch mostly go down
// in rows across the course (a floor piece then stands over few columns, and a ray meets few others).
constexpr btScalar column_x_size = 16, column_z_size = 0.5f;

struct leaf_list final : btDbvt::ICollide {
  std::vector<const btDbvtNode*>* out = nullptr;
  void Process(const btDbvtNode* n) override { out->push_back(n); }
};
}  // namespace

ray_batch::ray_batch() : impl_(std::make_unique<impl>()) {}
ray_batch::~ray_batch() = default;
ray_batch::ray_batch(const ray_batch&) : impl_(std::make_unique<impl>()) {}
ray_batch& ray_batch::operator=(const ray_batch& o) {
  if (this != &o) clear();
  return *this;
}

void ray_batch::clear() {
  impl_->ready = false;
  impl_->world = nullptr;
}

std::size_t ray_batch::gathered() const {
  return impl_->ready ? impl_->leaves.size() + impl_->bodies.size() + impl_->statics.size() : 0;
}

void ray_batch::gather(vec3 lo, vec3 hi) {
  impl& b = *impl_;
  clear();
  physics_world* w = physics_world::current();
  if (!w) return;
  const physics_world::impl& world = *w->impl_;
  b.world = w;
  b.lo = to_bt(glm::min(lo, hi));
  b.hi = to_bt(glm::max(lo, hi));
  const btVector3 m(gather_margin, gather_margin, gather_margin);
  // Bullet's ray test walks the tree of moving objects, then that of resting ones, each depth first
  // the same way as this box query: the leaves come in the order a single ray visits them.
  b.leaves.clear();
  leaf_list collect;
  collect.out = &b.leaves;
  const btDbvtVolume box = btDbvtVolume::FromMM(b.lo - m, b.hi + m);
  for (const btDbvt& set : world.broadphase.m_sets) set.collideTV(set.m_root, box, collect);

  // The layers each leaf's colliders are on: a ray whose mask has none of them meets none of them.
  b.leaf_layers.clear();
  for (const btDbvtNode* n : b.leaves) {
    const auto* o = static_cast<const btCollisionObject*>(static_cast<const btDbvtProxy*>(n->data)->m_clientObject);
    layer_mask layers = 0;
    if (o->getUserIndex() == detail::role_body) {
      for (const collider_rec* c : static_cast<const body_rec*>(o->getUserPointer())->solid)
        layers |= layer_bit(c->obj->layer());
    } else if (o->getUserIndex() == detail::role_collider) {
      layers = layer_bit(static_cast<const collider_rec*>(o->getUserPointer())->obj->layer());
    }
    b.leaf_layers.push_back(layers);
  }

  // The columns, and the leaves over each.
  const btScalar wx = b.hi.x() - b.lo.x(), wz = b.hi.z() - b.lo.z();
  b.cell_x = std::max(column_x_size, wx / 64);
  b.cell_z = std::max(column_z_size, wz / 1024);
  b.nx = std::clamp(int(wx / b.cell_x) + 1, 1, 64);
  b.nz = std::clamp(int(wz / b.cell_z) + 1, 1, 1024);
  b.index(b.leaf_columns, b.leaves.size(), [&](std::size_t e, btVector3& a, btVector3& z) {
    a = b.leaves[e]->volume.Mins() - m;
    z = b.leaves[e]->volume.Maxs() + m;
  });

  // Moved bodies: those whose shapes' boxes, where their objects are now, keep out of the box (and
  // that carry no trigger of their own) cannot be met.
  ray_query::list_pending(world);
  b.bodies.clear();
  for (const body_rec* r : world.ray_pending_bodies) {
    if (!r->in_world || !world.stale(*r)) continue;
    const btTransform frame = to_bt(object_pose(*r->obj) * r->principal);
    bool triggers = false;
    for (const collider_rec* c : r->members) triggers = triggers || (c->own && c->settings.trigger);
    btVector3 s_lo, s_hi;
    r->bt->getCollisionShape()->getAabb(frame, s_lo, s_hi);
    if (!triggers && !TestAabbAgainstAabb2(s_lo - m, s_hi + m, b.lo, b.hi)) continue;
    b.bodies.push_back({r, frame});
  }
  // Moved statics: a ray passing farther from one's object than its reach cannot meet it.
  b.statics.clear();
  b.rescaled.clear();
  auto consider = [&](const collider_rec* c) {
    if (!world.stale(*c)) return;
    const bool rescaled = c->obj->lossy_scale() != c->scale;
    if (!rescaled) {
      const btVector3 at = to_bt(vec3(c->obj->world_matrix()[3]));
      btVector3 out(0, 0, 0);
      for (int i = 0; i < 3; ++i) out[i] = std::max({b.lo[i] - at[i], at[i] - b.hi[i], btScalar(0)});
      if (out.length() > btScalar(c->reach) + gather_margin) return;
    }
    b.statics.push_back(c);
    b.rescaled.push_back(rescaled);
  };
  for (const collider_rec* c : world.ray_pending)
    if (!c->held) consider(c);
  for (const collider_rec* c : world.held) consider(c);
  // By column, from the circle of reach round each one's object (all columns for one with a new size).
  b.index(b.static_columns, b.statics.size(), [&](std::size_t e, btVector3& a, btVector3& z) {
    const collider_rec* c = b.statics[e];
    if (b.rescaled[e]) {
      a = b.lo;
      z = b.hi;
      return;
    }
    const btVector3 at = to_bt(vec3(c->obj->world_matrix()[3]));
    const btScalar r = btScalar(c->reach) + gather_margin;
    a = at - btVector3(r, r, r);
    z = at + btVector3(r, r, r);
  });
  b.stamp_of = object::latest_world_stamp();
  b.moved_of = world.moved.size();
  b.queue_of = world.queue.size();
  b.held_of = world.held.size();
  b.ready = true;
}

std::optional<raycast_hit> ray_batch::cast(vec3 origin, vec3 direction, float max_distance, layer_mask mask,
                                           bool hit_triggers) const {
  const impl& b = *impl_;
  if (!b.ready) return raycast(origin, direction, max_distance, mask, hit_triggers);
  vec3 dir;
  float reach;
  if (!ray_of(direction, max_distance, dir, reach)) return std::nullopt;
  physics_world* w = b.world;
  const physics_world::impl& world = *w->impl_;
  const btVector3 from = to_bt(origin), to = to_bt(origin + dir * reach);
  if (object::latest_world_stamp() != b.stamp_of || world.moved.size() != b.moved_of ||
      world.queue.size() != b.queue_of || world.held.size() != b.held_of || !b.inside(from) || !b.inside(to))
    return w->raycast(origin, direction, max_distance, mask, hit_triggers);
  ray_query q(world, from, to_bt(dir), reach, mask, hit_triggers);
  // The leaves whose boxes the ray passes through, as Bullet's ray test finds them.
  auto visit = [&](const btDbvtNode* n) { q.leaf(n); };
  const int x = b.column_x(from.x()), z = b.column_z(from.z());
  if (x == b.column_x(to.x()) && z == b.column_z(to.z())) {
    // Within one column (a ray straight down): what stands over it.
    const std::size_t k = std::size_t(z * b.nx + x);
    const impl::by_column& l = b.leaf_columns;
    for (std::uint32_t i = l.first[k]; i < l.first[k + 1]; ++i)
      if (b.leaf_layers[l.items[i]] & mask) visit(b.leaves[l.items[i]]);
    q.queued();
    for (const impl::moved_body& r : b.bodies) q.moved_body(r.body, r.frame);
    const impl::by_column& c = b.static_columns;
    for (std::uint32_t i = c.first[k]; i < c.first[k + 1]; ++i) q.moved_static(b.statics[c.items[i]]);
    return answer(world, q, origin, dir);
  }
  for (std::size_t i = 0; i < b.leaves.size(); ++i)
    if (b.leaf_layers[i] & mask) visit(b.leaves[i]);
  q.queued();
  for (const impl::moved_body& r : b.bodies) q.moved_body(r.body, r.frame);
  for (const collider_rec* c : b.statics) q.moved_static(c);
  return answer(world, q, origin, dir);
}

}  // namespace physics
}  // namespace eng
