// A box body resting or sliding on a static box is held at every corner of its underside. The general
// convex test that box pairs use finds one point per step and relies on small trial turns for more; a
// sliding box kept one corner on alternate steps, rocked and rode about 0.008 below the floor top. So
// after that test, each corner of the body's underside that lies over the static box's top, within the
// distance the pair keeps contacts above it or a small step below it, is a contact with that top (the
// same point again next step, so it keeps its impulse). Everything else (side hits, edges, a body
// tipped over) is left to the general test and its rounded edges; a body lying level with its whole
// underside over the top can touch nothing else of the box, and the general test is skipped.
#include <cmath>

#include "engine/physics/world_bullet.h"

namespace eng {
namespace detail {

namespace {

// Corners further below the top than this (units) belong to something else: a side hit, a deep fall.
constexpr btScalar deepest_corner = 0.02f;
// A body whose up is tilted further than this from the top's normal (cosine) does not rest on it.
constexpr btScalar level = 0.95f;

bool is_static_collider(const btCollisionObject* o) {
  return o->getUserIndex() == role_collider && o->isStaticObject();
}
// A solid static piece (a trigger holds nothing up).
bool is_static_piece(const btCollisionObject* o) { return is_static_collider(o) && o->hasContactResponse(); }
// A dynamic body of one box. (The pieces of a compound body keep the general test alone: Bullet drops
// a piece's test, and its contact points, whenever the piece's bounds stop overlapping, and bounds that
// rest exactly face to face do that on every other step.)
bool is_dynamic_box(const btCollisionObject* o) {
  return o->getUserIndex() == role_body && !o->isStaticOrKinematicObject() && !o->getCollisionShape()->isCompound();
}

// A contact for btManifoldResult::addContactPoint.
struct corner_contact {
  btVector3 normal_on_b, on_b;
  btScalar depth;
};
// The corners found for one pair, at most the four of the underside.
struct corner_list {
  corner_contact at[4];
  int count = 0;
};

// The corners of the body's underside that rest on the piece's top, as contacts. Returns true when
// they are all the pair can touch: the body lies level above the top, its whole underside over it.
bool resting_corners(const btCollisionObjectWrapper* piece, const btCollisionObjectWrapper* body, bool piece_is_b,
                     btScalar skin, corner_list& out) {
  const btTransform& pt = piece->getWorldTransform();
  const btVector3 ph = static_cast<const btBoxShape*>(piece->getCollisionShape())->getHalfExtentsWithMargin();
  // The piece's face that looks most upward is its top; a piece tilted far from level has none.
  int top = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(pt.getBasis().getColumn(i).y()) > std::fabs(pt.getBasis().getColumn(top).y())) top = i;
  const btScalar top_y = pt.getBasis().getColumn(top).y();
  if (std::fabs(top_y) < btScalar(0.9)) return false;
  const btVector3 up = pt.getBasis().getColumn(top) * (top_y > 0 ? 1 : -1);
  const btVector3 on_top = pt.getOrigin() + up * ph[top];

  const btTransform& bt = body->getWorldTransform();
  const btVector3 bh = static_cast<const btBoxShape*>(body->getCollisionShape())->getHalfExtentsWithMargin();
  int down = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(bt.getBasis().getColumn(i).dot(up)) > std::fabs(bt.getBasis().getColumn(down).dot(up))) down = i;
  const btScalar facing = bt.getBasis().getColumn(down).dot(up);
  if (std::fabs(facing) < level) return false;
  const btVector3 body_up = bt.getBasis().getColumn(down) * (facing > 0 ? 1 : -1);
  const int u = (down + 1) % 3, v = (down + 2) % 3;
  const btVector3 centre = bt.getOrigin() - body_up * bh[down];
  const btVector3 du = bt.getBasis().getColumn(u) * bh[u], dv = bt.getBasis().getColumn(v) * bh[v];
  bool alone = true;
  for (int k = 0; k < 4; ++k) {
    const btVector3 corner = centre + du * (k & 1 ? 1 : -1) + dv * (k & 2 ? 1 : -1);
    const btScalar height = (corner - on_top).dot(up);
    const btVector3 on_face = corner - up * height;
    // Over the top face (in the piece's own frame, within its extent across the top).
    const btVector3 local = pt.invXform(on_face);
    bool over = true;
    for (int i = 0; i < 3; ++i)
      if (i != top && std::fabs(local[i]) > ph[i]) over = false;
    alone = alone && over && height >= -deepest_corner;
    if (!over || height > skin || height < -deepest_corner) continue;
    out.at[out.count++] = piece_is_b ? corner_contact{up, on_face, height} : corner_contact{-up, corner, height};
  }
  return alone;
}

class box_pair final : public btCollisionAlgorithm {
 public:
  box_pair(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* general)
      : btCollisionAlgorithm(ci), general_(general) {}
  ~box_pair() override {
    general_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(general_);
  }

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override {
    if (!manifold_) {
      // The general test makes its manifold on its first call and keeps it for as long as it lives.
      btManifoldArray manifolds;
      general_->getAllContactManifolds(manifolds);
      if (manifolds.size() == 1) manifold_ = manifolds[0];
    }
    // The piece may have turned into a trigger since the pair met (blocks do while the hero boosts).
    const bool piece_is_b = is_static_piece(b->getCollisionObject());
    if (!manifold_ || !(piece_is_b || is_static_piece(a->getCollisionObject()))) {
      general_->processCollision(a, b, info, result);
      return;
    }
    btPersistentManifold* m = manifold_;
    // Points are found as far ahead as the manifold keeps them.
    const btScalar skin = m->getContactBreakingThreshold();
    corner_list corners;
    const bool alone =
        piece_is_b ? resting_corners(b, a, true, skin, corners) : resting_corners(a, b, false, skin, corners);
    // A body lying level on the top touches it at its corners only: the general test would find one
    // of them again, at the cost of several convex searches.
    if (!alone) general_->processCollision(a, b, info, result);
    result->setPersistentManifold(m);
    for (int i = 0; i < corners.count; ++i)
      result->addContactPoint(corners.at[i].normal_on_b, corners.at[i].on_b, corners.at[i].depth);
    if (alone) result->refreshContactPoints();
  }

  btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                 btManifoldResult* result) override {
    return general_->calculateTimeOfImpact(a, b, info, result);
  }

  void getAllContactManifolds(btManifoldArray& manifolds) override { general_->getAllContactManifolds(manifolds); }

 private:
  btCollisionAlgorithm* general_;
  btPersistentManifold* manifold_ = nullptr;  // the general test's, once it has made it
};

struct box_pair_maker final : btCollisionAlgorithmCreateFunc {
  btCollisionAlgorithmCreateFunc* general = nullptr;
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override {
    btCollisionAlgorithm* inner = general->CreateCollisionAlgorithm(ci, a, b);
    const btCollisionObject* oa = a->getCollisionObject();
    const btCollisionObject* ob = b->getCollisionObject();
    if (!(is_static_collider(oa) && is_dynamic_box(ob)) && !(is_dynamic_box(oa) && is_static_collider(ob)))
      return inner;
    void* at = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(box_pair));
    return new (at) box_pair(ci, inner);
  }
};

}  // namespace

void use_box_pairs(btCollisionDispatcher& dispatcher, btCollisionAlgorithmCreateFunc* general) {
  static box_pair_maker maker;
  maker.general = general;
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &maker);
}

}  // namespace detail
}  // namespace eng
