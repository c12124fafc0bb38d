/*
 * Looks the child up by name on every call, caching nothing between runtimes.
 */
#include "engine/platform/platform_object.h"

namespace eng {

object& platform_object() {
  object& root = runtime::current()->persistent_root();
  if (object* o = root.find_child("platform")) return *o;
  return *root.add_child("platform");
}

}  // namespace eng
