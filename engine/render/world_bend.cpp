/*
 * Fetches the bend from the current runtime, which must exist.
 */
#include "engine/render/world_bend.h"

#include "engine/core/runtime.h"

namespace eng {

world_bend& world_bend::get() { return runtime::current()->service<world_bend>(); }

}  // namespace eng
