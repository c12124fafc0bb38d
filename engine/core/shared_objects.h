#pragma once
// Shared engine state that is no scene object (the world-bend controller, the clock, the network
// state, the service providers), reachable from scripts and tools as "@name" like a scene singleton.
// Each is a detached object, never live, whose one component describes that state through visit.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

// Makes `describer` reachable as "@name" (replacing an earlier one of that name).
void register_shared_object(std::string name, std::unique_ptr<component> describer);
// The detached object of "@name", or null.
object* find_shared_object(std::string_view name);
// Names of every shared object.
std::vector<std::string> shared_object_names();

}  // namespace eng
