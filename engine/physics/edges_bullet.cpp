// Flat floors stay flat: a box sliding over static boxes laid edge to edge must not catch on the
// seams. Bullet rounds a box's edges by its collision margin, so a sliding box that sits a few
// thousandths into the floor meets the next floor box's top edge with a normal tilted backwards: a
// ghost bump. A contact between a dynamic body and the rim of a static box's top face, with the body's
// point less than a small step below that face, is therefore turned into a contact with the face itself
// (normal straight out of the top, depth measured to its plane). Deliberate steps (taller than the
// step) and side hits keep Bullet's contact.
#include <cmath>

#include "engine/physics/world_bullet.h"

namespace eng {
namespace detail {

namespace {

// Rims lower than this (units) count as flat; the floor's own seams and the resting depth lie well below.
constexpr btScalar flat_step = 0.02f;

const collider_rec* static_box(const btCollisionObjectWrapper* w) {
  const btCollisionObject* o = w->getCollisionObject();
  if (o->getUserIndex() != role_collider) return nullptr;
  const auto* c = static_cast<const collider_rec*>(o->getUserPointer());
  if (!c || c->body || c->settings.trigger) return nullptr;
  return w->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE ? c : nullptr;
}

bool dynamic_body(const btCollisionObjectWrapper* w) {
  const btCollisionObject* o = w->getCollisionObject();
  if (o->getUserIndex() != role_body) return false;
  const auto* b = static_cast<const body_rec*>(o->getUserPointer());
  return b && !b->settings.kinematic;
}

bool flatten(btManifoldPoint& cp, const btCollisionObjectWrapper* box_w, bool box_is_b) {
  const btTransform& t = box_w->getWorldTransform();
  const auto* shape = static_cast<const btBoxShape*>(box_w->getCollisionShape());
  const btVector3 half = shape->getHalfExtentsWithMargin();
  // The face that looks most upward is the top; a box tilted far from level has none.
  int axis = 0;
  btScalar best = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar up = t.getBasis().getColumn(i).y();
    if (std::fabs(up) > std::fabs(best)) {
      best = up;
      axis = i;
    }
  }
  if (std::fabs(best) < btScalar(0.9)) return false;
  const btVector3 top_n = t.getBasis().getColumn(axis) * (best > 0 ? 1 : -1);
  const btVector3 top_point = t.getOrigin() + top_n * half[axis];

  // Normal from the box toward the body, and the two points.
  const btVector3 n = box_is_b ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
  const btVector3 on_box = box_is_b ? cp.m_positionWorldOnB : cp.m_positionWorldOnA;
  const btVector3 on_body = box_is_b ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
  if (n.dot(top_n) >= btScalar(0.9999) || n.dot(top_n) <= 0) return false;  // on the face already, or a side
  if ((on_box - top_point).dot(top_n) < -flat_step) return false;           // below the rim: a side hit
  const btScalar depth = (on_body - top_point).dot(top_n);                  // negative: below the top
  if (depth < -flat_step) return false;

  const btVector3 on_face = on_body - top_n * depth;
  const btCollisionObject* box_o = box_w->getCollisionObject();
  if (box_is_b) {
    cp.m_normalWorldOnB = top_n;
    cp.m_positionWorldOnB = on_face;
    cp.m_localPointB = box_o->getWorldTransform().invXform(on_face);
  } else {
    cp.m_normalWorldOnB = -top_n;
    cp.m_positionWorldOnA = on_face;
    cp.m_localPointA = box_o->getWorldTransform().invXform(on_face);
  }
  cp.m_distance1 = depth;
  return true;
}

bool on_contact_added(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
  if (static_box(b) && dynamic_body(a)) return flatten(cp, b, true);
  if (static_box(a) && dynamic_body(b)) return flatten(cp, a, false);
  return false;
}

}  // namespace

void install_edge_filter() { gContactAddedCallback = on_contact_added; }

}  // namespace detail
}  // namespace eng
