#include "engine/physics/world_bullet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/convert_bullet.h"

namespace eng {

using detail::body_rec;
using detail::body_settings;
using detail::collider_rec;
using detail::collider_settings;

namespace {

// Contacts use the mean of both colliders' friction and bounciness.
btScalar mean_friction(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar mean_restitution(const btCollisionObject* a, const btCollisionObject* b) {
  return 0.5f * (a->getRestitution() + b->getRestitution());
}

collider_settings settings_of(const collider& c) { return {c.shape(), c.is_trigger(), c.friction(), c.bounciness()}; }

body_settings settings_of(const rigid_body& b) {
  body_settings s;
  s.mass = b.mass();
  s.drag = b.drag();
  s.angular_drag = b.angular_drag();
  s.max_angular_velocity = b.max_angular_velocity();
  s.gravity = b.use_gravity();
  s.kinematic = b.is_kinematic();
  for (int i = 0; i < 3; ++i) {
    s.freeze_position[i] = b.position_frozen(eng::axis(i));
    s.freeze_rotation[i] = b.rotation_frozen(eng::axis(i));
  }
  return s;
}

// Bullet keeps (1 - d)^step of the velocity per step; our drag keeps 1 / (1 + drag · step).
float bullet_damping(float drag, float step) {
  if (drag <= 0 || step <= 0) return 0;
  return 1 - std::pow(1 + drag * step, -1 / step);
}

mat4 scale_matrix(vec3 s) {
  mat4 m(1);
  m[0][0] = s.x;
  m[1][1] = s.y;
  m[2][2] = s.z;
  return m;
}

float usable_mass(const body_rec& b) { return b.settings.mass > 0 ? b.settings.mass : 1.0f; }

void clamp_angular_speed(btRigidBody& bt, float max_speed) {
  if (max_speed < 0) return;
  const btVector3 w = bt.getAngularVelocity();
  const btScalar len2 = w.length2();
  if (len2 > max_speed * max_speed) bt.setAngularVelocity(w * (max_speed / std::sqrt(len2)));
}

// The narrow phase of a pair, skipped when it cannot find anything: a pair that touches nowhere (its
// contact store is empty) and whose shapes' bounds lie farther apart than any contact Bullet keeps
// (its breaking distance, plus what the general convex test's small trial turns move a shape) would
// only be tested to no effect. Pairs of compound shapes always run.
void near_pair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  if (pair.m_algorithm) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionShape* s0 = o0->getCollisionShape();
    const btCollisionShape* s1 = o1->getCollisionShape();
    if (!s0->isCompound() && !s1->isCompound()) {
      thread_local btManifoldArray manifolds;  // kept for its storage: a step allocates nothing here
      manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(manifolds);
      if (manifolds.size() == 1 && manifolds[0]->getNumContacts() == 0) {
        btVector3 lo0, hi0, lo1, hi1;
        s0->getAabb(o0->getWorldTransform(), lo0, hi0);
        s1->getAabb(o1->getWorldTransform(), lo1, hi1);
        const btScalar room = manifolds[0]->getContactBreakingThreshold() + 2 * gContactBreakingThreshold + 0.01f;
        const btVector3 r(room, room, room);
        if (!TestAabbAgainstAabb2(lo0 - r, hi0 + r, lo1, hi1)) return;
      }
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Whether two frames are equal bit for bit (a rest that is exact, not merely close).
bool same_bits(const btTransform& a, const btTransform& b) {
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 3; ++i)
      if (std::memcmp(&a.getBasis()[r][i], &b.getBasis()[r][i], sizeof(btScalar)) != 0) return false;
  for (int i = 0; i < 3; ++i)
    if (std::memcmp(&a.getOrigin()[i], &b.getOrigin()[i], sizeof(btScalar)) != 0) return false;
  return true;
}

template <class T>
void erase_value(std::vector<T*>& v, T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

}  // namespace

// --- the world ---

void detail::step_world::createPredictiveContacts(btScalar dt) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0) {
      btDiscreteDynamicsWorld::createPredictiveContacts(dt);  // a body asks for it after all
      return;
    }
  }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1);
}

void detail::step_world::saveKinematicState(btScalar dt) {
  for (btRigidBody* b : kinematic)
    if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(dt);
}

detail::step_world::step_world(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                               btConstraintSolver* solver, btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  m_islandManager = &islands_;
  m_ownsIslandManager = false;
}

// Bullet's walk in the world's order, over the awake objects only (the sleeping statics keep the
// island mark -1, companion -2 and hit fraction 1 it would give them).
void detail::awake_islands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
  int index = 0;
  for (btCollisionObject* o : awake_) {
    if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
    o->setCompanionId(-1);
    o->setHitFraction(1);
  }
  initUnionFind(index);
  findUnions(dispatcher, world);
}

void detail::awake_islands::storeIslandActivationState(btCollisionWorld*) {
  int index = 0;
  for (btCollisionObject* o : awake_) {
    if (!o->isStaticOrKinematicObject()) {
      o->setIslandTag(getUnionFind().find(index));
      getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
      o->setCompanionId(-1);
      ++index;
    } else {
      o->setIslandTag(-1);
      o->setCompanionId(-2);
    }
  }
}

void detail::step_world::updateAabbs() {
#ifndef NDEBUG
  int active = 0;
  for (int i = 0; i < m_collisionObjects.size(); ++i) active += m_collisionObjects[i]->isActive() ? 1 : 0;
  int listed = 0;
  for (const btCollisionObject* o : awake) listed += o->isActive() ? 1 : 0;
  if (active != listed) std::abort();  // a static piece was woken: its bounds would go stale
  for (std::size_t i = 1; i < awake.size(); ++i)
    if (awake[i - 1]->getWorldArrayIndex() >= awake[i]->getWorldArrayIndex()) std::abort();
#endif
  for (btCollisionObject* o : awake)
    if (o->isActive()) updateSingleAabb(o);
}

btDefaultCollisionConstructionInfo physics_world::impl::pool_sizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

physics_world::impl::impl() {
  gCalculateCombinedFrictionCallback = mean_friction;
  gCalculateCombinedRestitutionCallback = mean_restitution;
  detail::install_edge_filter();
  // Box pairs use the general convex algorithm: its contact points persist between steps and start
  // just before the boxes touch, so a resting or sliding pair does not flicker in and out of contact
  // (Bullet's box-box detector forgets its points each step and sees penetration only).
  // It finds one point per step, though, so each step also looks for more points around the first
  // one, and a box body on a static box is held at every corner of its underside that rests on the
  // box's top (box_pairs_bullet.cpp): with the trial points alone a sliding box rocked from corner to
  // corner and rode about 0.008 into the floor.
  config.setConvexConvexMultipointIterations(3, 3);
  dispatcher.setNearCallback(near_pair);
  detail::use_box_pairs(
      dispatcher, config.getCollisionAlgorithmCreateFunc(CONVEX_HULL_SHAPE_PROXYTYPE, CONVEX_HULL_SHAPE_PROXYTYPE));
  // A sphere against a box is one closest-point test against the box's rounded faces (the same surface
  // the general convex test sees), not four convex searches: the general test's trial turns change
  // nothing for a sphere.
  static btSphereBoxCollisionAlgorithm::CreateFunc sphere_box, box_sphere;
  box_sphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphere_box);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &box_sphere);
  world.setGravity(to_bt(gravity));
  // Static colliders are sleeping objects: their bounds are refreshed only when they move.
  world.setForceUpdateAllAabbs(false);
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Pieces moved by tweens every frame: one tree-against-tree pass per step finds their new pairs,
  // instead of a pass for each piece as it moves.
  broadphase.m_deferedcollide = true;
}

physics_world::impl::~impl() {
  for (auto& [o, w] : watched) const_cast<object*>(o)->set_watcher(nullptr);
  for (auto& b : bodies) {
    remove_from_world(*b);
    b->comp->slot_.world = nullptr;
    b->comp->slot_.rec = nullptr;
  }
  for (auto& c : colliders) {
    if (c->own && c->own->getBroadphaseHandle()) world.removeCollisionObject(c->own.get());
    c->comp->slot_.world = nullptr;
    c->comp->slot_.rec = nullptr;
  }
}

physics_world::physics_world() : impl_(std::make_unique<impl>()) {}
physics_world::~physics_world() = default;

physics_world* physics_world::current() {
  runtime* r = runtime::current();
  return r ? &r->service<physics_world>() : nullptr;
}

vec3 physics_world::gravity() const { return impl_->gravity; }

void physics_world::set_gravity(vec3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(to_bt(g));
  for (auto& b : impl_->bodies)
    if (b->bt) impl_->apply_settings(*b);
}

// Every registered record is placed at the next step; counting changes nothing.
std::size_t physics_world::collider_count() { return impl_->colliders.size(); }
std::size_t physics_world::body_count() { return impl_->bodies.size(); }

void physics_world::physics_step(float dt) { impl_->step(dt); }
void physics_world::after_physics_step() { impl_->dispatch_events(); }

// --- registration ---

collider_rec* physics_world::impl::rec(const collider& c) const { return static_cast<collider_rec*>(c.slot_.rec); }
body_rec* physics_world::impl::rec(const rigid_body& b) const { return static_cast<body_rec*>(b.slot_.rec); }

body_rec* physics_world::impl::body_for(const object* o) const {
  if (body_at.empty()) return nullptr;
  for (; o; o = o->parent())
    if (auto it = body_at.find(o); it != body_at.end()) return it->second;
  return nullptr;
}

void physics_world::impl::enqueue(collider_rec& c) {
  if (c.queued) return;
  c.queued = true;
  queue.push_back(&c);
}

void physics_world::impl::enqueue(body_rec& b) {
  if (b.queued) return;
  b.queued = true;
  body_queue.push_back(&b);
}

void physics_world::add_collider(collider& c) {
  if (c.slot_.rec || !c.owner()) return;
  auto r = std::make_unique<collider_rec>();
  r->comp = &c;
  r->obj = c.owner();
  r->id = impl_->next_id++;
  r->slot = impl_->colliders.size();
  c.slot_.world = this;
  c.slot_.rec = r.get();
  impl_->enqueue(*r);
  impl_->colliders.push_back(std::move(r));
}

void physics_world::remove_collider(collider& c) {
  collider_rec* r = impl_->rec(c);
  if (!r) return;
  impl_->unplace(*r);
  impl_->unwatch(*r);
  if (r->queued) erase_value(impl_->queue, r);
  auto& v = impl_->colliders;
  const std::size_t i = r->slot;
  std::swap(v[i], v.back());
  v[i]->slot = i;
  v.pop_back();  // r dies here
  c.slot_.world = nullptr;
  c.slot_.rec = nullptr;
}

void physics_world::collider_changed(collider& c) {
  if (collider_rec* r = impl_->rec(c)) impl_->check(*r);
}

void physics_world::add_body(rigid_body& b) {
  if (b.slot_.rec || !b.owner()) return;
  if (impl_->body_at.count(b.owner())) {
    log("physics", "a second rigid body on '", b.owner()->path(), "' is ignored");
    return;
  }
  auto r = std::make_unique<body_rec>();
  r->comp = &b;
  r->obj = b.owner();
  r->slot = impl_->bodies.size();
  r->settings = settings_of(b);
  r->start_velocity = b.velocity_;
  r->start_angular_velocity = b.angular_velocity_;
  b.slot_.world = this;
  b.slot_.rec = r.get();
  body_rec* raw = r.get();
  impl_->body_at[r->obj] = raw;
  impl_->enqueue(*r);
  impl_->bodies.push_back(std::move(r));
  // Colliders already in the world below this body now belong to it.
  std::vector<collider*> below;
  raw->obj->get_components_in_children<collider>(below, true);
  for (collider* c : below) {
    collider_rec* cr = impl_->rec(*c);
    if (cr && cr->placed && cr->body != raw && impl_->body_for(cr->obj) == raw) {
      impl_->unplace(*cr);
      impl_->enqueue(*cr);
    }
  }
}

void physics_world::remove_body(rigid_body& b) {
  body_rec* r = impl_->rec(b);
  if (!r) return;
  b.velocity_ = velocity(b);
  b.angular_velocity_ = angular_velocity(b);
  impl_->remove_from_world(*r);
  impl_->unwatch(*r);
  // Its colliders become static or join a body further up.
  for (collider_rec* m : r->members) {
    impl_->unwatch(*m);
    m->shape.shape.reset();
    m->body = nullptr;
    m->placed = false;
    impl_->enqueue(*m);
  }
  r->members.clear();
  r->solid.clear();
  if (r->queued) erase_value(impl_->body_queue, r);
  impl_->body_at.erase(r->obj);
  auto& v = impl_->bodies;
  const std::size_t i = r->slot;
  std::swap(v[i], v.back());
  v[i]->slot = i;
  v.pop_back();  // r dies here
  b.slot_.world = nullptr;
  b.slot_.rec = nullptr;
}

void physics_world::body_changed(rigid_body& b) {
  if (body_rec* r = impl_->rec(b)) impl_->check(*r);
}

// --- placing colliders ---

void physics_world::impl::unplace(collider_rec& c) {
  unhold(c);
  if (!c.placed) return;
  unwatch(c);
  if (c.own) {
    if (c.own->getBroadphaseHandle()) world.removeCollisionObject(c.own.get());
    c.own.reset();
  }
  if (c.body) {
    // The body's shape may still use this one until the body is rebuilt.
    erase_value(c.body->members, &c);
    erase_value(c.body->solid, &c);
    if (c.shape.shape) c.body->retired.push_back(std::move(c.shape.shape));
    enqueue(*c.body);
    c.body = nullptr;
  }
  c.shape.shape.reset();
  c.placed = false;
}

void physics_world::impl::place(collider_rec& c) {
  c.body = body_for(c.obj);
  c.settings = settings_of(*c.comp);
  c.stamp = c.obj->world_stamp();
  c.placed = true;
  c.parent_seen = c.obj->parent();
  watch(c);
  if (c.body) {
    c.body->members.push_back(&c);
    enqueue(*c.body);
  } else {
    place_static(c);
  }
}

void physics_world::impl::place_static(collider_rec& c) {
  c.scale = c.obj->lossy_scale();
  c.shape = build_shape(c.settings.shape, c.scale);
  c.own = std::make_unique<btCollisionObject>();
  c.own->setCollisionShape(c.shape.shape.get());
  c.own->setWorldTransform(to_bt(shape_frame(c.settings.shape, c.obj->world_matrix(), c.scale, c.shape.inner)));
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.settings.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c.own->setCollisionFlags(flags);
  c.own->setFriction(c.settings.friction);
  c.own->setRestitution(c.settings.bounciness);
  c.own->setUserPointer(&c);
  c.own->setUserIndex(detail::role_collider);
  c.own->setActivationState(ISLAND_SLEEPING);
  world.addCollisionObject(c.own.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
  c.own->setCompanionId(-2);  // the mark a step gives every static object
  // The farthest corner of its bounds from its object's position bounds the shape however it turns.
  const btVector3 at = to_bt(vec3(c.obj->world_matrix()[3]));
  const btBroadphaseProxy* h = c.own->getBroadphaseHandle();
  btVector3 corner = (h->m_aabbMin - at).absolute();
  corner.setMax((h->m_aabbMax - at).absolute());
  c.reach = float(corner.length());
  if (static_inserts++ == 0) steps_since_first = 0;
  steps_since_insert = 0;
}

// --- bodies ---

void physics_world::impl::remove_from_world(body_rec& b) {
  if (b.in_world) {
    world.removeRigidBody(b.bt.get());
    b.in_world = false;
    unwatch(b);
  }
  for (collider_rec* m : b.members) {
    if (m->own) {
      if (m->own->getBroadphaseHandle()) world.removeCollisionObject(m->own.get());
      m->own.reset();
    }
  }
}

void physics_world::impl::rebuild(body_rec& b) {
  remove_from_world(b);
  const bool first = !b.bt;
  b.settings = settings_of(*b.comp);
  const float mass = usable_mass(b);
  if (b.settings.mass <= 0)
    log("physics", "rigid body on '", b.obj->path(), "' has mass ", b.settings.mass, "; using 1");

  // Each member's shape in the body's rigid frame.
  const vec3 body_scale = b.obj->lossy_scale();
  b.solid.clear();
  for (collider_rec* m : b.members) {
    m->settings = settings_of(*m->comp);
    m->scale = m->obj->lossy_scale();
    m->frame = scale_matrix(body_scale) * matrix_below(*m->obj, b.obj);
    m->shape = build_shape(m->settings.shape, m->scale);
    m->stamp = m->obj->world_stamp();
    if (!m->settings.trigger) b.solid.push_back(m);
  }
  auto frame_of = [&](const collider_rec* m) {
    return shape_frame(m->settings.shape, m->frame, m->scale, m->shape.inner);
  };

  // The body's shape, its centre of mass and its inertia.
  std::unique_ptr<btCollisionShape> own_shape;
  btCollisionShape* shape = nullptr;
  if (b.solid.empty()) {
    own_shape = std::make_unique<btEmptyShape>();
    shape = own_shape.get();
    b.principal = pose{};
    b.unit_inertia = btVector3(1, 1, 1) / 6;
  } else if (b.solid.size() == 1) {
    shape = b.solid[0]->shape.shape.get();
    b.principal = frame_of(b.solid[0]);
    shape->calculateLocalInertia(1, b.unit_inertia);
  } else {
    // Mass shared by volume; the centre-of-mass frame is the principal frame of the children.
    btCompoundShape placed(false);
    std::vector<btScalar> masses;
    float volume = 0;
    for (collider_rec* m : b.solid) volume += m->shape.volume;
    for (collider_rec* m : b.solid) {
      placed.addChildShape(to_bt(frame_of(m)), m->shape.shape.get());
      masses.push_back(volume > 0 ? m->shape.volume / volume : 1.0f / float(b.solid.size()));
    }
    btTransform principal;
    principal.setIdentity();
    placed.calculatePrincipalAxisTransform(masses.data(), principal, b.unit_inertia);
    b.principal = from_bt(principal);
    auto compound = std::make_unique<btCompoundShape>(false, int(b.solid.size()));
    const pose to_principal = inverse(b.principal);
    for (collider_rec* m : b.solid) compound->addChildShape(to_bt(to_principal * frame_of(m)), m->shape.shape.get());
    own_shape = std::move(compound);
    shape = own_shape.get();
  }
  b.from_principal = inverse(b.principal);
  for (collider_rec* m : b.members) m->offset = b.from_principal * frame_of(m);

  const btTransform t = to_bt(object_pose(*b.obj) * b.principal);
  if (first) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, b.unit_inertia * mass);
    b.bt = std::make_unique<btRigidBody>(info);
    b.bt->setUserPointer(&b);
    b.bt->setUserIndex(detail::role_body);
    b.bt->setFlags(b.bt->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.bt->setActivationState(DISABLE_DEACTIVATION);
    b.bt->setCollisionFlags(b.bt->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (b.settings.kinematic) {
      b.kinematic_velocity = b.start_velocity;
      b.kinematic_angular_velocity = b.start_angular_velocity;
    } else {
      b.bt->setLinearVelocity(to_bt(b.start_velocity));
      b.bt->setAngularVelocity(to_bt(b.start_angular_velocity));
    }
  } else {
    b.bt->setCollisionShape(shape);
  }
  b.bt->setWorldTransform(t);
  b.bt->setInterpolationWorldTransform(t);
  const collider_rec* first_solid = b.solid.empty() ? nullptr : b.solid[0];
  b.bt->setFriction(first_solid ? first_solid->settings.friction : 0.6f);
  b.bt->setRestitution(first_solid ? first_solid->settings.bounciness : 0.0f);
  apply_settings(b);
  world.addRigidBody(b.bt.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  b.in_world = true;
  watch(b);
  b.own_shape = std::move(own_shape);  // the old compound goes only now that Bullet no longer uses it
  b.retired.clear();

  // Trigger members follow the body as objects of their own.
  for (collider_rec* m : b.members) {
    if (!m->settings.trigger) continue;
    m->own = std::make_unique<btCollisionObject>();
    m->own->setCollisionShape(m->shape.shape.get());
    m->own->setWorldTransform(t * to_bt(m->offset));
    m->own->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    m->own->setUserPointer(m);
    m->own->setUserIndex(detail::role_collider);
    m->own->setActivationState(DISABLE_DEACTIVATION);
    world.addCollisionObject(m->own.get(), btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
  }
  b.stamp = b.obj->world_stamp();
}

void physics_world::impl::apply_settings(body_rec& b) {
  const body_settings& s = b.settings;
  btRigidBody& bt = *b.bt;
  if (s.kinematic) {
    bt.setCollisionFlags(bt.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    bt.setMassProps(0, btVector3(0, 0, 0));
  } else {
    bt.setCollisionFlags(bt.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    bt.setMassProps(usable_mass(b), b.unit_inertia * usable_mass(b));
  }
  bt.updateInertiaTensor();
  bt.setGravity(s.gravity && !s.kinematic ? to_bt(gravity) : btVector3(0, 0, 0));
  bt.setLinearFactor(
      btVector3(s.freeze_position[0] ? 0 : 1, s.freeze_position[1] ? 0 : 1, s.freeze_position[2] ? 0 : 1));
  bt.setAngularFactor(
      btVector3(s.freeze_rotation[0] ? 0 : 1, s.freeze_rotation[1] ? 0 : 1, s.freeze_rotation[2] ? 0 : 1));
  b.damping_step = 0;  // recomputed at the next step
}

void physics_world::impl::move_to_object(body_rec& b, bool sweep) {
  const btTransform t = to_bt(object_pose(*b.obj) * b.principal);
  if (sweep) {
    // Bullet derives a kinematic body's velocity from the move over the next step.
    b.bt->setWorldTransform(t);
    b.swept = true;
  } else {
    b.bt->setCenterOfMassTransform(t);
    b.bt->setInterpolationWorldTransform(t);
  }
  world.updateSingleAabb(b.bt.get());
  update_followers(b);
}

void physics_world::impl::update_followers(body_rec& b) {
  const btTransform& t = b.bt->getWorldTransform();
  for (collider_rec* m : b.members) {
    if (!m->own) continue;
    m->own->setWorldTransform(t * to_bt(m->offset));
    world.updateSingleAabb(m->own.get());
  }
}

void physics_world::impl::remember_stamps(body_rec& b) {
  b.stamp = b.obj->world_stamp();
  for (collider_rec* m : b.members) m->stamp = m->obj->world_stamp();
}

void physics_world::teleport(rigid_body& b) {
  body_rec* r = impl_->rec(b);
  if (!r || !r->bt || !r->in_world || r->queued) return;  // a pending build starts at the object anyway
  impl_->move_to_object(*r, false);
  r->swept = false;
  impl_->remember_stamps(*r);
}

// --- bringing Bullet up to date ---

void physics_world::impl::flush() {
  process_queues();
  sync_moves();
}

void physics_world::impl::process_queues() {
  while (!queue.empty() || !body_queue.empty()) {
    auto q = std::move(queue);
    queue.clear();
    for (collider_rec* c : q) {
      c->queued = false;
      unplace(*c);
      place(*c);
    }
    auto bq = std::move(body_queue);
    body_queue.clear();
    for (body_rec* b : bq) {
      b->queued = false;
      rebuild(*b);
    }
  }
}

// --- the move watch ---

detail::watched& physics_world::impl::watch_record(const object* o) {
  detail::watched& w = watched[o];
  w.moved_list = &moved;
  const_cast<object*>(o)->set_watcher(&w);
  return w;
}

void physics_world::impl::watch(collider_rec& c) {
  ray_pending_of = SIZE_MAX;
  if (c.watched) return;
  c.watched = true;
  watch_record(c.obj).colliders.push_back(&c);
}

void physics_world::impl::unwatch(collider_rec& c) {
  ray_pending_of = SIZE_MAX;
  if (!c.watched) return;
  c.watched = false;
  auto it = watched.find(c.obj);
  if (it == watched.end()) return;
  erase_value(it->second.colliders, &c);
  release(c.obj, it->second);
}

void physics_world::impl::watch(body_rec& b) {
  ray_pending_of = SIZE_MAX;
  watch_record(b.obj).body = &b;
}

void physics_world::impl::unwatch(body_rec& b) {
  ray_pending_of = SIZE_MAX;
  auto it = watched.find(b.obj);
  if (it == watched.end() || it->second.body != &b) return;
  it->second.body = nullptr;
  release(b.obj, it->second);
}

void physics_world::impl::release(const object* o, detail::watched& w) {
  if (!w.colliders.empty() || w.body) return;
  if (w.moved) erase_value(moved, &w);
  const_cast<object*>(o)->set_watcher(nullptr);
  watched.erase(o);
}

void physics_world::impl::hold(collider_rec& c) {
  if (c.held) return;
  c.held = true;
  held.push_back(&c);
}

void physics_world::impl::unhold(collider_rec& c) {
  if (!c.held) return;
  c.held = false;
  erase_value(held, &c);
}

void physics_world::impl::gather_reach() {
  reach.clear();
  for (const auto& bp : bodies) {
    const body_rec& b = *bp;
    if (!b.in_world) continue;
    // Room for two steps of its motion and for a move of its object not yet taken over.
    const vec3 v = b.settings.kinematic ? b.kinematic_velocity : from_bt(b.bt->getLinearVelocity());
    const btScalar guard = 2 + 2 * step_length * glm::length(v) +
                           (to_bt(vec3(b.obj->world_matrix()[3])) - b.bt->getWorldTransform().getOrigin()).length();
    const btVector3 g(guard, guard, guard);
    if (const btBroadphaseProxy* p = b.bt->getBroadphaseHandle()) reach.push_back({p->m_aabbMin - g, p->m_aabbMax + g});
    for (const collider_rec* m : b.members) {
      if (!m->own) continue;
      if (const btBroadphaseProxy* p = m->own->getBroadphaseHandle())
        reach.push_back({p->m_aabbMin - g, p->m_aabbMax + g});
    }
  }
  if (reach.empty()) {
    reach_all = {btVector3(1, 1, 1), btVector3(-1, -1, -1)};
    return;
  }
  reach_all = reach[0];
  for (std::size_t i = 1; i < reach.size(); ++i) {
    reach_all.lo.setMin(reach[i].lo);
    reach_all.hi.setMax(reach[i].hi);
  }
  sort_reach_by_z();
}

void physics_world::impl::sort_reach_by_z() {
  reach_by_z.clear();
  reach_depth = 0;
  for (const detail::bounds& z : reach) {
    if (!std::isfinite(z.lo.z()) || !std::isfinite(z.hi.z())) return;
    reach_depth = std::max(reach_depth, z.hi.z() - z.lo.z());
  }
  if (reach_order.size() != reach.size()) {
    reach_order.resize(reach.size());
    for (std::size_t i = 0; i < reach.size(); ++i) reach_order[i] = std::uint32_t(i);
  }
  // Insertion sort from the last order: about one pass while bodies keep their order along z.
  for (std::size_t i = 1; i < reach_order.size(); ++i) {
    const std::uint32_t k = reach_order[i];
    std::size_t j = i;
    for (; j > 0 && reach[reach_order[j - 1]].lo.z() > reach[k].lo.z(); --j) reach_order[j] = reach_order[j - 1];
    reach_order[j] = k;
  }
  for (std::uint32_t k : reach_order) reach_by_z.push_back(reach[k]);
}

bool physics_world::impl::out_of_reach(const collider_rec& c) const {
  // The piece's bounds where Bullet has it and around where its object is now.
  const btBroadphaseProxy* h = c.own->getBroadphaseHandle();
  if (!h) return false;
  btVector3 lo = h->m_aabbMin, hi = h->m_aabbMax;
  const btVector3 at = to_bt(vec3(c.obj->world_matrix()[3]));
  const btVector3 r(c.reach, c.reach, c.reach);
  lo.setMin(at - r);
  hi.setMax(at + r);
  if (reach.empty() || !TestAabbAgainstAabb2(lo, hi, reach_all.lo, reach_all.hi)) return true;
  if (reach_by_z.empty()) {
    for (const detail::bounds& z : reach)
      if (TestAabbAgainstAabb2(lo, hi, z.lo, z.hi)) return false;
    return true;
  }
  // Only a box whose near end lies between the piece's near end less the longest box (and a unit for
  // rounding) and the piece's far end can overlap it along z.
  const auto first = std::lower_bound(reach_by_z.begin(), reach_by_z.end(), lo.z() - reach_depth - 1,
                                      [](const detail::bounds& z, btScalar at) { return z.lo.z() < at; });
  for (auto z = first; z != reach_by_z.end() && z->lo.z() <= hi.z(); ++z)
    if (TestAabbAgainstAabb2(lo, hi, z->lo, z->hi)) return false;
  return true;
}

void physics_world::impl::sync_moves() {
  if (moved.empty() && held.empty()) return;
  // Gathered first, in the order the objects moved: re-placing a collider changes the watch. Static
  // colliders held back at earlier steps come first.
  // The lists are kept between steps, so that a step allocates nothing.
  std::vector<collider_rec*>& statics_moved = sync_statics;
  std::vector<body_rec*>& bodies_moved = sync_bodies;
  statics_moved.assign(held.begin(), held.end());
  bodies_moved.clear();
  gather_reach();
  auto note_body = [&](body_rec* b) {
    if (b && !b->noted) {
      b->noted = true;
      bodies_moved.push_back(b);
    }
  };
  std::vector<detail::watched*>& list = sync_objects;
  list.clear();
  list.swap(moved);
  ray_pending_of = SIZE_MAX;
  for (detail::watched* w : list) {
    w->moved = false;
    note_body(w->body);
    for (collider_rec* c : w->colliders) {
      if (c->body) {
        note_body(c->body);
      } else if (!c->held && c->obj->world_stamp() != c->stamp) {
        statics_moved.push_back(c);
      }
    }
  }
  for (collider_rec* cp : statics_moved) {
    collider_rec& c = *cp;
    if (!c.placed || c.body) continue;
    if (c.obj->parent() != c.parent_seen && body_for(c.obj)) {  // moved under a body
      unplace(c);
      enqueue(c);
      continue;
    }
    if (c.obj->lossy_scale() != c.scale) {
      unplace(c);
      place(c);
      continue;
    }
    // Far from every body the move changes nothing Bullet computes: it waits until a body comes near.
    if (out_of_reach(c)) {
      hold(c);
      continue;
    }
    unhold(c);
    c.stamp = c.obj->world_stamp();
    c.own->setWorldTransform(to_bt(shape_frame(c.settings.shape, c.obj->world_matrix(), c.scale, c.shape.inner)));
    world.updateSingleAabb(c.own.get());
  }
  for (body_rec* bp : bodies_moved) bp->noted = false;
  for (body_rec* bp : bodies_moved) {
    body_rec& b = *bp;
    if (!b.in_world || b.queued) continue;
    const bool self_moved = b.obj->world_stamp() != b.stamp;
    bool members_moved = false;
    for (const collider_rec* m : b.members) members_moved = members_moved || m->obj->world_stamp() != m->stamp;
    if (!self_moved && !members_moved) continue;
    bool layout_changed = false;
    const vec3 body_scale = b.obj->lossy_scale();
    // A copy: a member that left the body is taken out of its list.
    sync_members.assign(b.members.begin(), b.members.end());
    for (collider_rec* m : sync_members) {
      const std::uint64_t st = m->obj->world_stamp();
      if (st == m->stamp) continue;
      m->stamp = st;
      if (m->obj->parent() != m->parent_seen && body_for(m->obj) != &b) {
        unplace(*m);
        enqueue(*m);
        continue;
      }
      if (m->obj->lossy_scale() != m->scale || scale_matrix(body_scale) * matrix_below(*m->obj, b.obj) != m->frame)
        layout_changed = true;
    }
    if (layout_changed) {
      enqueue(b);  // the rebuild puts it at its object
    } else if (self_moved && !b.queued) {
      move_to_object(b, b.settings.kinematic);
    }
    b.stamp = b.obj->world_stamp();
  }
  process_queues();
}

void physics_world::impl::check(collider_rec& c) {
  if (!c.placed || c.queued) return;
  const collider_settings s = settings_of(*c.comp);
  if (s == c.settings) return;
  if (c.body) {
    enqueue(*c.body);
  } else if (s.shape == c.settings.shape) {
    // A static collider switches to or from a trigger in place (the hero switches every block at once):
    // Bullet asks for the contact response at every step, and the pair's key changes with the flag.
    c.settings = s;
    int flags = c.own->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.own->setCollisionFlags(flags);
    c.own->setFriction(s.friction);
    c.own->setRestitution(s.bounciness);
  } else {
    unplace(c);
    enqueue(c);
  }
}

void physics_world::impl::check(body_rec& b) {
  const body_settings s = settings_of(*b.comp);
  if (s == b.settings) return;
  if (s.kinematic != b.settings.kinematic) {
    // Becoming kinematic stops the body; becoming dynamic carries on with the kinematic motion.
    // The motion moves over at once, so that velocities set before the rebuild are kept.
    if (s.kinematic) {
      b.kinematic_velocity = b.kinematic_angular_velocity = vec3(0);
      b.start_velocity = b.start_angular_velocity = vec3(0);
      if (b.bt) {
        b.bt->setLinearVelocity(btVector3(0, 0, 0));
        b.bt->setAngularVelocity(btVector3(0, 0, 0));
      }
    } else if (b.bt) {
      b.bt->setLinearVelocity(to_bt(b.kinematic_velocity));
      b.bt->setAngularVelocity(to_bt(b.kinematic_angular_velocity));
    } else {
      b.start_velocity = b.kinematic_velocity;
      b.start_angular_velocity = b.kinematic_angular_velocity;
    }
    // The transition is settled: the rebuild only re-adds the body with its new kind.
    b.settings.kinematic = s.kinematic;
    enqueue(b);
    return;
  }
  b.settings = s;
  if (b.bt && !b.queued) apply_settings(b);
}

void physics_world::impl::check_settings() {
  // Setters report their changes at once; this catches values written straight into the fields (the
  // automation interface does that, through write_field): at the first step after any such write,
  // every body and collider is compared with the settings it was built with.
  const std::uint64_t writes = field_write_count();
  if (writes == checked_writes) return;
  checked_writes = writes;
  for (auto& b : bodies) check(*b);
  for (auto& c : colliders) check(*c);
}

// --- stepping ---

void physics_world::impl::step(float dt) {
  step_length = dt;
  check_settings();
  flush();
  for (auto& bp : bodies) {
    body_rec& b = *bp;
    if (!b.in_world) continue;
    btRigidBody& bt = *b.bt;
    if (b.settings.kinematic) {
      b.step_velocity = b.kinematic_velocity;
      if (!b.swept && (b.kinematic_velocity != vec3(0) || b.kinematic_angular_velocity != vec3(0))) {
        btTransform next;
        btTransformUtil::integrateTransform(bt.getWorldTransform(), to_bt(b.kinematic_velocity),
                                            to_bt(b.kinematic_angular_velocity), dt, next);
        bt.setWorldTransform(next);
      }
      continue;
    }
    if (b.damping_step != dt) {
      bt.setDamping(bullet_damping(b.settings.drag, dt), bullet_damping(b.settings.angular_drag, dt));
      b.damping_step = dt;
    }
    const float mass = usable_mass(b);
    bt.applyCentralForce(to_bt(b.force + b.acceleration * mass));
    // Torques become the change of spin they give over the step, so that the spin is clamped before
    // Bullet integrates the rotation: no torque turns a body faster than its limit during the step.
    const btVector3 spin = bt.getInvInertiaTensorWorld() * to_bt(b.torque) + to_bt(b.angular_acceleration);
    if (!spin.isZero()) bt.setAngularVelocity(bt.getAngularVelocity() + spin * dt * bt.getAngularFactor());
    b.force = b.acceleration = b.torque = b.angular_acceleration = vec3(0);
    clamp_angular_speed(bt, b.settings.max_angular_velocity);
    b.step_velocity = from_bt(bt.getLinearVelocity());
  }
  world.kinematic.clear();
  world.awake.clear();
  for (auto& bp : bodies) {
    if (!bp->in_world) continue;
    if (bp->bt->isKinematicObject()) world.kinematic.push_back(bp->bt.get());
    world.awake.push_back(bp->bt.get());
    for (collider_rec* m : bp->members)
      if (m->own) world.awake.push_back(m->own.get());
  }
  std::sort(world.awake.begin(), world.awake.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  world.stepSimulation(dt, 0);
  write_back();
  find_contacts();
  tidy_broadphase();
}

void physics_world::impl::tidy_broadphase() {
  // Bullet adds objects to its trees one by one, which suits moving bodies; a stage's worth of static
  // boxes added that way makes every ray visit several times the nodes it needs. Objects enter the
  // tree of resting objects two steps after they stop changing; then the tree is rebuilt top-down.
  ++steps_since_insert;
  ++steps_since_first;
  btDbvt& resting = broadphase.m_sets[1];
  // A batch that has settled, or a stream of additions that has grown the tree a lot.
  const bool settled = static_inserts >= 32 && steps_since_insert > 2;
  const bool grown = static_inserts > std::max(256, resting.m_leaves) && steps_since_first > 2;
  if (!settled && !grown) return;
  resting.optimizeTopDown(4);
  static_inserts = 0;
}

void physics_world::impl::write_pose(body_rec& b) {
  const btTransform& t = b.bt->getWorldTransform();
  if (b.written_stamp != 0 && b.obj->world_stamp() == b.written_stamp && same_bits(t, b.written)) return;
  set_object_pose(*b.obj, from_bt(t) * b.from_principal, b.parent_seen);
  b.written = t;
  b.written_stamp = b.obj->world_stamp();
}

void physics_world::impl::write_back() {
  for (auto& bp : bodies) {
    body_rec& b = *bp;
    if (!b.in_world) continue;
    btRigidBody& bt = *b.bt;
    const bool moved_itself =
        b.settings.kinematic ? !b.swept && (b.kinematic_velocity != vec3(0) || b.kinematic_angular_velocity != vec3(0))
                             : true;
    if (!b.settings.kinematic) clamp_angular_speed(bt, b.settings.max_angular_velocity);
    if (moved_itself) write_pose(b);
    b.swept = false;
    world.updateSingleAabb(&bt);
    update_followers(b);
    remember_stamps(b);
  }
}

}  // namespace eng
