// Which Bullet objects meet, and the collision and trigger callbacks of a step. Bullet reports the
// contact points of every touching pair after each step; a pair that was not touching after the step
// before is a new entry.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/convert_bullet.h"
#include "engine/physics/world_bullet.h"

namespace eng {

using detail::body_rec;
using detail::collider_rec;

namespace {

// A solid pair counts as touching from this gap on (units); it stays touching while Bullet keeps any
// contact point for it (up to its breaking distance), so a resting pair does not flicker.
constexpr float touch_distance = 0.01f;

// The part a Bullet object plays in pairing.
struct role {
  const body_rec* body = nullptr;  // the body it belongs to (itself, or the body of a trigger follower)
  bool moving = false;             // a body or a body's trigger
  bool dynamic = false;            // a dynamic body's own shape
  bool trigger = false;
  bool has_shape = true;  // false for a body without solid colliders
};

role role_of(const btCollisionObject* o) {
  role r;
  if (o->getUserIndex() == detail::role_body) {
    const auto* b = static_cast<const body_rec*>(o->getUserPointer());
    r.body = b;
    r.moving = true;
    r.dynamic = !b->settings.kinematic;
    r.has_shape = !b->solid.empty();
  } else if (o->getUserIndex() == detail::role_collider) {
    const auto* c = static_cast<const collider_rec*>(o->getUserPointer());
    r.body = c->body;
    r.moving = c->body != nullptr;
    r.trigger = c->settings.trigger;
  }
  return r;
}

std::uint64_t pair_key(std::uint32_t a, std::uint32_t b, bool trigger) {
  if (a > b) std::swap(a, b);
  return (std::uint64_t(a) << 33) | (std::uint64_t(b) << 1) | (trigger ? 1u : 0u);
}

// The object of a collider's body, if it has one.
object* body_object(const collider_rec* c) { return c->body ? c->body->obj : nullptr; }

vec3 velocity_of(const collider_rec* c) { return c->body ? c->body->step_velocity : vec3(0); }

}  // namespace

bool detail::pair_filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const role a = role_of(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const role b = role_of(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (a.body && a.body == b.body) return false;  // a body never meets its own colliders
  if (!a.moving && !b.moving) return false;      // static with static
  if (!a.has_shape || !b.has_shape) return false;
  if (a.trigger || b.trigger) return true;  // triggers report bodies, kinematic ones too
  return a.dynamic || b.dynamic;            // something must be able to give way
}

void physics_world::impl::settle_approach(const collider_rec* a, const collider_rec* b,
                                          const std::vector<contact_point>& contacts) {
  // A dynamic body that starts touching a piece that cannot give way (static, or kinematic) keeps no
  // speed into it: the solver stops only the touching corner, and a body still running in at the COM
  // would swallow the push its contact callback gives it, then rest pinned against the piece.
  const bool a_moves = a->body && !a->body->settings.kinematic;
  const bool b_moves = b->body && !b->body->settings.kinematic;
  if (a_moves == b_moves) return;
  const collider_rec* mover = a_moves ? a : b;
  const collider_rec* piece = a_moves ? b : a;
  if (mover->settings.bounciness > 0 || piece->settings.bounciness > 0) return;
  vec3 n(0);
  for (const contact_point& p : contacts) n += p.normal;  // from b toward a
  if (!a_moves) n = -n;                                   // now out of the piece, toward the mover
  const float len = glm::length(n);
  if (!(len > 0)) return;
  n /= len;
  btRigidBody& bt = *mover->body->bt;
  const vec3 v = from_bt(bt.getLinearVelocity());
  const vec3 piece_v = piece->body ? piece->body->kinematic_velocity : vec3(0);
  const float into = glm::dot(v - piece_v, n);
  if (into < 0) bt.setLinearVelocity(to_bt(v - into * n));
}

collider_rec* physics_world::impl::collider_at(const btCollisionObject* o, int child) const {
  if (o->getUserIndex() == detail::role_collider) return static_cast<collider_rec*>(o->getUserPointer());
  if (o->getUserIndex() != detail::role_body) return nullptr;
  const auto* b = static_cast<const body_rec*>(o->getUserPointer());
  if (b->solid.size() == 1) return b->solid[0];
  if (child < 0 || std::size_t(child) >= b->solid.size()) return nullptr;
  return b->solid[std::size_t(child)];
}

void physics_world::impl::find_contacts() {
  std::vector<detail::pair_seen>& seen = seen_pairs;  // kept for its storage
  seen.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const std::size_t first = seen.size();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& p = m->getContactPoint(j);
      collider_rec* a = collider_at(m->getBody0(), p.m_index0);
      collider_rec* b = collider_at(m->getBody1(), p.m_index1);
      if (!a || !b) continue;
      const std::uint64_t key = pair_key(a->id, b->id, a->settings.trigger || b->settings.trigger);
      auto it = std::find_if(seen.begin() + std::ptrdiff_t(first), seen.end(), [&](auto& s) { return s.key == key; });
      if (it == seen.end()) {
        seen.push_back({key, a, b, m, p.getDistance()});
      } else {
        it->closest = std::min(it->closest, float(p.getDistance()));
      }
    }
  }

  std::vector<std::uint64_t>& now = touching_next;  // kept for its storage
  now.clear();
  now.reserve(seen.size());
  for (const detail::pair_seen& s : seen) {
    const bool trigger = (s.key & 1) != 0;
    const bool was = std::binary_search(touching.begin(), touching.end(), s.key);
    const bool touches = was || (trigger ? s.closest < 0 : s.closest <= touch_distance);
    if (!touches) continue;
    if (std::find(now.begin(), now.end(), s.key) != now.end()) continue;
    now.push_back(s.key);
    if (was) continue;

    detail::contact_event e;
    e.trigger = trigger;
    e.a = s.a->comp;
    e.b = s.b->comp;
    e.a_body = body_object(s.a);
    e.b_body = body_object(s.b);
    e.relative_velocity = velocity_of(s.b) - velocity_of(s.a);
    if (!trigger) {
      // Every point of this pair within touching distance; normals from b toward a.
      const btPersistentManifold* m = s.manifold;
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        if (p.getDistance() > touch_distance) continue;
        const collider_rec* p0 = collider_at(m->getBody0(), p.m_index0);
        const collider_rec* p1 = collider_at(m->getBody1(), p.m_index1);
        const bool a_is_0 = p0 == s.a && p1 == s.b;
        if (!a_is_0 && !(p0 == s.b && p1 == s.a)) continue;
        contact_point cp;
        cp.point = from_bt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
        // Bullet's normal points from the manifold's second object toward its first.
        const vec3 n0 = from_bt(p.m_normalWorldOnB);
        cp.normal = a_is_0 ? n0 : -n0;
        cp.separation = p.getDistance();
        e.contacts.push_back(cp);
      }
      if (e.contacts.empty()) continue;
      settle_approach(s.a, s.b, e.contacts);
    }
    events.push_back(std::move(e));
  }
  std::sort(now.begin(), now.end());
  touching.swap(now);
}

namespace {

// Runs fn on every active component of the object of `self` and of the object of its body.
template <class F>
void deliver(collider* self, object* body_obj, F&& fn) {
  object* targets[2] = {self->owner(), body_obj != self->owner() ? body_obj : nullptr};
  for (object* o : targets) {
    if (!o || !o->active_in_hierarchy()) continue;
    for (std::size_t i = 0; i < o->component_count(); ++i) {
      component* c = o->component_at(i);
      if (c->active()) fn(*c);
    }
  }
}

}  // namespace

void physics_world::impl::dispatch_events() {
  // Callbacks may enable, disable or destroy anything: they work on this snapshot through weak refs.
  auto list = std::move(events);
  events.clear();
  for (const detail::contact_event& e : list) {
    for (int side = 0; side < 2; ++side) {
      collider* self = (side == 0 ? e.a : e.b).get();
      collider* other = (side == 0 ? e.b : e.a).get();
      if (!self || !other) continue;
      object* self_body = (side == 0 ? e.a_body : e.b_body).get();
      object* other_body = (side == 0 ? e.b_body : e.a_body).get();
      if (e.trigger) {
        trigger_contact t;
        t.other = other->owner();
        t.other_collider = other;
        t.other_body = other_body;
        t.this_collider = self;
        deliver(self, self_body, [&](component& c) { c.on_trigger(t); });
      } else {
        collision c;
        c.other = other->owner();
        c.other_collider = other;
        c.other_body = other_body;
        c.this_collider = self;
        c.contacts = e.contacts;
        c.relative_velocity = e.relative_velocity;
        if (side == 1) {
          for (contact_point& p : c.contacts) p.normal = -p.normal;
          c.relative_velocity = -c.relative_velocity;
        }
        deliver(self, self_body, [&](component& comp) { comp.on_collision(c); });
      }
    }
  }
}

}  // namespace eng
