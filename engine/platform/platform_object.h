#pragma once
// The object that carries the platform's local services (network, advertising, offer wall, game
// services) in the current runtime: kept across scene loads, made on first use, reachable by
// automation as "@network", "@ads_provider", "@offerwall_provider", "@game_services".
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace eng {

// The platform object of the current runtime.
object& platform_object();

// The service component T on the platform object (added on first use).
template <class T>
T& platform_service() {
  object& o = platform_object();
  if (T* t = o.get_component<T>()) return *t;
  return *o.add_component<T>();
}

// A service component T if the current runtime has made one, else null.
template <class T>
T* find_platform_service() {
  runtime* r = runtime::current();
  if (!r) return nullptr;
  object* o = r->persistent_root().find_child("platform");
  return o ? o->get_component<T>() : nullptr;
}

}  // namespace eng
