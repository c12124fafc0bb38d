/*
 * Values are copied component by component, with no change of units or axes, so engine and Bullet
 * share one space.
 */
#pragma once
// Conversions between the engine's math types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include "engine/core/math.h"
#include "engine/physics/placement.h"

namespace eng {

inline btVector3 to_bt(vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(const pose& p) { return btTransform(to_bt(p.rotation), to_bt(p.position)); }
inline vec3 from_bt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's quaternion takes w last, while this constructor takes it first.
inline quat from_bt(const btQuaternion& q) { return quat(q.w(), q.x(), q.y(), q.z()); }
inline pose from_bt(const btTransform& t) { return {from_bt(t.getOrigin()), from_bt(t.getRotation())}; }

}  // namespace eng
