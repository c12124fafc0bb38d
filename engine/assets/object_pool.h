#pragma once
// The object pool: instances of templates lent out and taken back, so that effects, decorations and
// course pieces are reused instead of cloned each time. A returned instance is deactivated and kept
// for the next take of the same template. The pool belongs to the running scene.
#include <cstddef>
#include <map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"

namespace eng {

class object_pool {
 public:
  object_pool() = default;
  object_pool(const object_pool&) = delete;
  object_pool& operator=(const object_pool&) = delete;

  // The pool of the current runtime.
  static object_pool& get();

  // An instance of `proto` at a world position and rotation, under parent (null: the scene root),
  // active; its enabled hooks run before this returns. Null when proto is null.
  object* take(const object* proto, vec3 position, quat rotation, object* parent = nullptr);
  object* take(const template_ref& t, vec3 position, quat rotation, object* parent = nullptr) {
    return take(t.proto, position, rotation, parent);
  }
  // Deactivates an instance and keeps it for the next take. An object that did not come from the
  // pool is destroyed instead (one log line). Returning an instance twice does nothing.
  void give_back(object* o);
  // Instances of proto waiting in the pool.
  std::size_t free_count(const object* proto) const;
  // Instances of proto lent out and still alive.
  std::size_t lent_count(const object* proto) const;

 private:
  struct slot {
    std::vector<ref<object>> free;
    std::vector<ref<object>> lent;
  };
  object& storage();
  static void prune(std::vector<ref<object>>& v);
  std::map<const object*, slot> slots_;
  ref<object> storage_;
};

}  // namespace eng
