#pragma once
// Inside of the physics world: the records of colliders and bodies and the Bullet world holding them.
// Included only by the world's *_bullet.cpp files.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/placement.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/shapes_bullet.h"

namespace eng {
namespace detail {

struct body_rec;

// What a Bullet collision object stands for, kept in its user index (its user pointer is the record).
enum bt_role : int { role_collider = 1, role_body = 2 };

// The settings a collider was last built with.
struct collider_settings {
  collider_shape shape;
  bool trigger = false;
  float friction = 0.6f;
  float bounciness = 0;
  bool operator==(const collider_settings&) const = default;
};

// The settings a body was last built with.
struct body_settings {
  float mass = 1;
  float drag = 0;
  float angular_drag = 0;
  float max_angular_velocity = 7;
  bool gravity = true;
  bool kinematic = false;
  bool freeze_position[3] = {false, false, false};
  bool freeze_rotation[3] = {false, false, false};
  bool operator==(const body_settings&) const = default;
};

struct collider_rec {
  collider* comp = nullptr;
  object* obj = nullptr;
  std::uint32_t id = 0;                 // new at every registration, so that re-enabling makes new contact pairs
  std::size_t slot = 0;                 // index in impl::colliders
  body_rec* body = nullptr;             // the body it is part of; null: static
  bool placed = false;                  // its Bullet presence exists
  bool queued = false;                  // waits to be (re)placed
  bool watched = false;                 // listed in impl::watched under its object
  const object* parent_seen = nullptr;  // its object's parent when placed: moving elsewhere may change its body
  // Where rays test a static collider whose object moved since the last step, and the object's stamp
  // that placement was computed for (rays between two steps share it).
  mutable std::uint64_t ray_stamp = 0;
  mutable btTransform ray_frame;
  mutable bool ray_rescaled = false;  // its object's scale changed too
  // A static collider whose object moves far from every body: Bullet learns of the move only once a
  // body comes near (listed in impl::held meanwhile); rays test it where its object is.
  bool held = false;
  float reach = 0;  // farthest distance of its shape from its object's position, units (static ones)
  collider_settings settings;
  vec3 scale{1};            // signed scale its shape was built with
  mat4 frame{1};            // its object's matrix in the body frame (a body's member)
  std::uint64_t stamp = 0;  // its object's world stamp when last seen (body members)
  built_shape shape;
  pose offset;                             // a member's shape frame in its body's centre-of-mass frame
  std::unique_ptr<btCollisionObject> own;  // a static collider's object, or a body's trigger follower
};

// The records on one watched object: the move sync visits only the objects that told it they moved.
// The record is its object's watcher, so that a move finds it without a lookup.
struct watched final : placement_watcher {
  std::vector<collider_rec*> colliders;  // placed colliders on the object (static ones and body members)
  body_rec* body = nullptr;              // the body on the object, while it is in the world
  bool moved = false;                    // listed in `moved_list`
  std::vector<watched*>* moved_list = nullptr;  // impl::moved
  void placement_changed(object&) override {
    if (moved) return;
    moved = true;
    moved_list->push_back(this);
  }
};

struct body_rec {
  rigid_body* comp = nullptr;
  object* obj = nullptr;
  std::size_t slot = 0;
  std::unique_ptr<btRigidBody> bt;
  std::unique_ptr<btCollisionShape> own_shape;             // compound or empty shape (null when one member's shape)
  std::vector<collider_rec*> members;                      // in the order they joined
  std::vector<collider_rec*> solid;                        // non-trigger members, in the order of the shape's children
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // shapes of members that left, until the rebuild
  pose principal;                                          // centre-of-mass frame in the object's rigid frame
  pose from_principal;                                     // its inverse
  btVector3 unit_inertia{1, 1, 1};                         // principal inertia for a mass of 1
  bool queued = false;                                     // waits for a rebuild
  bool in_world = false;
  bool noted = false;       // listed by the move sync under way
  std::uint64_t stamp = 0;  // its object's world stamp when last seen
  body_settings settings;
  float damping_step = 0;  // the step length the Bullet damping factors were computed for
  // Pushes gathered since the last step.
  vec3 force{0}, acceleration{0}, torque{0}, angular_acceleration{0};
  // A kinematic body's own motion, and whether its object was moved from outside this step.
  vec3 kinematic_velocity{0}, kinematic_angular_velocity{0};
  bool swept = false;
  // Motion before the body entered the world (applied when it is built).
  vec3 start_velocity{0}, start_angular_velocity{0};
  vec3 step_velocity{0};  // velocity before the last step, for the impact speed of new contacts
  // The Bullet frame last written back to its object, and the object's stamp right after: while both
  // are unchanged, writing the pose again would give the object the same placement.
  btTransform written;
  std::uint64_t written_stamp = 0;
  parent_frame parent_seen;  // its object's parent, as the write-back last used it
};

// An axis-aligned box, world units.
struct bounds {
  btVector3 lo, hi;
};

// A new contact pair or trigger entry found by a step, kept until its callbacks are dispatched.
struct contact_event {
  bool trigger = false;
  ref<collider> a, b;
  ref<object> a_body, b_body;           // objects of their bodies (null for static colliders)
  std::vector<contact_point> contacts;  // normals pointing from b toward a
  vec3 relative_velocity{0};            // velocity of b minus that of a
};

// A pair of colliders with contact points after a step, and the nearest of its points (units).
struct pair_seen {
  std::uint64_t key;
  collider_rec* a;
  collider_rec* b;
  const btPersistentManifold* manifold;
  float closest;
};

// Which pairs of Bullet objects the broadphase pairs up.
struct pair_filter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The islands of bodies that touch are found from the awake objects alone: a sleeping static piece
// joins no island, and Bullet's walk would only write the marks it already has again.
class awake_islands final : public btSimulationIslandManager {
 public:
  explicit awake_islands(const std::vector<btCollisionObject*>& awake) : awake_(awake) {}
  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* world) override;

 private:
  const std::vector<btCollisionObject*>& awake_;
};

// Bullet's world with less to walk per step. No body uses swept (continuous) collision, so the look
// ahead for swept contacts, which integrates every body's motion once more to find none, is left out
// (what it would leave behind, each body's hit fraction at 1, is set all the same). The kinematic
// bodies save their motion from the list the physics world keeps, not from a walk over every object
// (each saves its own, so the order does not matter). Static pieces sleep from the moment they are
// placed and nothing wakes them, so only the awake objects have their bounds updated, in the world's
// order as before.
class step_world final : public btDiscreteDynamicsWorld {
 public:
  step_world(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* config);
  std::vector<btRigidBody*> kinematic;  // every kinematic body in the world, set before each step
  // Every body and body follower in the world, in the world's order, set before each step.
  std::vector<btCollisionObject*> awake;
  void updateAabbs() override;

 protected:
  void createPredictiveContacts(btScalar dt) override;
  void saveKinematicState(btScalar dt) override;

 private:
  awake_islands islands_{awake};
};

// Contacts of dynamic bodies with the rims of static boxes' top faces act as contacts with the faces,
// so that boxes laid edge to edge make a flat floor (edges_bullet.cpp). Dynamic bodies ask for it.
void install_edge_filter();

// Box pairs use `general`; a box body on a static box is also held at every corner of its underside
// that rests on the static box's top (box_pairs_bullet.cpp).
void use_box_pairs(btCollisionDispatcher& dispatcher, btCollisionAlgorithmCreateFunc* general);

}  // namespace detail

struct physics_world::impl final {
  impl();
  ~impl();

  // --- world state (Bullet objects are declared before the records and outlive them) ---
  // Bullet keeps its contact stores and pair algorithms in pools, cleared when the world is made (a
  // world comes with every session); a stage holds far fewer pairs than Bullet's default room for four
  // thousand, and more than the pools hold live on the heap.
  static btDefaultCollisionConstructionInfo pool_sizes();
  btDefaultCollisionConfiguration config{pool_sizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  detail::pair_filter filter;
  detail::step_world world{&dispatcher, &broadphase, &solver, &config};
  vec3 gravity{0, -9.81f, 0};
  float step_length = 0.02f;

  std::vector<std::unique_ptr<detail::collider_rec>> colliders;
  std::vector<std::unique_ptr<detail::body_rec>> bodies;
  std::unordered_map<const object*, detail::body_rec*> body_at;  // lookups only, never walked
  std::unordered_map<const object*, detail::watched> watched;    // lookups only, never walked
  std::vector<detail::watched*> moved;      // watched objects moved since the last sync, in the order they moved
  std::vector<detail::collider_rec*> held;  // static colliders moved far from every body, not yet synced
  // Static colliders moved since the last step, for rays (rebuilt when `moved` grows).
  mutable std::vector<const detail::collider_rec*> ray_pending;
  mutable std::vector<const detail::body_rec*> ray_pending_bodies;
  mutable std::size_t ray_pending_of = SIZE_MAX;  // size of `moved` ray_pending was made from
  std::vector<detail::collider_rec*> queue;       // colliders to (re)place
  std::vector<detail::body_rec*> body_queue;      // bodies to rebuild
  std::uint32_t next_id = 1;
  std::uint64_t checked_writes = 0;     // field_write_count() when the settings were last compared
  int static_inserts = 0;               // static colliders added to Bullet since its trees were last rebuilt
  int steps_since_insert = 0;           // steps since the newest of them
  int steps_since_first = 0;            // steps since the oldest of them
  std::vector<std::uint64_t> touching;  // sorted keys of the pairs touching after the last step
  // The contact search's lists, kept between steps for their storage.
  std::vector<detail::pair_seen> seen_pairs;
  std::vector<std::uint64_t> touching_next;
  std::vector<detail::contact_event> events;

  // --- records ---
  detail::collider_rec* rec(const collider& c) const;
  detail::body_rec* rec(const rigid_body& b) const;
  // The body a collider object belongs to: the nearest registered body on it or above.
  detail::body_rec* body_for(const object* o) const;
  void enqueue(detail::collider_rec& c);
  void enqueue(detail::body_rec& b);

  // --- the move watch ---
  // The record of an object's watch, made when it is first watched.
  detail::watched& watch_record(const object* o);
  void watch(detail::collider_rec& c);
  void unwatch(detail::collider_rec& c);
  void watch(detail::body_rec& b);
  void unwatch(detail::body_rec& b);
  void release(const object* o, detail::watched& w);
  // Whether a placed record's object moved since Bullet last saw it (rays then test it where it is now).
  bool stale(const detail::collider_rec& c) const;
  bool stale(const detail::body_rec& b) const;

  // --- bringing Bullet up to date (only at the start of a step: queries never change Bullet) ---
  // Applies pending registrations and outside moves; cheap when nothing changed.
  void flush();
  void process_queues();
  void sync_moves();
  // Whether a static collider, where Bullet has it and where its object is now, is out of reach of
  // every body for this step (its move can then wait).
  bool out_of_reach(const detail::collider_rec& c) const;
  // Gathers the bounds of every body in the world, grown by what it may travel in a step or two.
  void gather_reach();
  void sort_reach_by_z();
  // The move sync's lists, kept for their storage.
  std::vector<detail::watched*> sync_objects;
  std::vector<detail::collider_rec*> sync_statics;
  std::vector<detail::body_rec*> sync_bodies;
  std::vector<detail::collider_rec*> sync_members;
  std::vector<detail::bounds> reach;  // gathered at the start of the move sync
  detail::bounds reach_all;           // the bounds of all of them (empty when there are none)
  // The same boxes in order of their near ends along z (a stage runs along z, so a piece is tested
  // against the few level with it), and the order they were in at the last gathering: bodies move
  // little in a step, so sorting from it again takes a pass or so. Empty when a box is not finite
  // along z (then all of them are tested).
  std::vector<detail::bounds> reach_by_z;
  std::vector<std::uint32_t> reach_order;
  btScalar reach_depth = 0;  // the longest of them along z, units
  void hold(detail::collider_rec& c);
  void unhold(detail::collider_rec& c);
  void check_settings();
  void check(detail::collider_rec& c);
  void check(detail::body_rec& b);
  void unplace(detail::collider_rec& c);
  void place(detail::collider_rec& c);
  void place_static(detail::collider_rec& c);
  void rebuild(detail::body_rec& b);
  void apply_settings(detail::body_rec& b);
  void remove_from_world(detail::body_rec& b);
  // Puts a body's Bullet frame at its object (a teleport when `sweep` is false; a kinematic sweep else).
  void move_to_object(detail::body_rec& b, bool sweep);
  void update_followers(detail::body_rec& b);
  void remember_stamps(detail::body_rec& b);

  // --- stepping ---
  void step(float dt);
  // Rebuilds Bullet's tree of resting objects once a batch of static colliders has settled in it.
  void tidy_broadphase();
  void write_back();
  // Places a body's object at its Bullet frame, unless it is there already.
  void write_pose(detail::body_rec& b);
  // Records new contact pairs and trigger entries of the last step (contacts_bullet.cpp).
  void find_contacts();
  void dispatch_events();
  // Takes a dynamic body's speed into a piece that cannot give way off it when they start touching.
  void settle_approach(const detail::collider_rec* a, const detail::collider_rec* b,
                       const std::vector<contact_point>& contacts);

  // --- lookups from Bullet objects ---
  // The collider of a Bullet object and child index (a body's compound child), or null.
  detail::collider_rec* collider_at(const btCollisionObject* o, int child) const;
};

// In the header, so that the ray casts' many calls are inlined.
inline bool physics_world::impl::stale(const detail::collider_rec& c) const {
  return c.placed && c.obj->world_stamp() != c.stamp;
}

inline bool physics_world::impl::stale(const detail::body_rec& b) const {
  if (b.obj->world_stamp() != b.stamp) return true;
  for (const detail::collider_rec* m : b.members)
    if (m->obj->world_stamp() != m->stamp) return true;
  return false;
}

}  // namespace eng
