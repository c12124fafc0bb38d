#pragma once
// The shared engine objects a script reaches as "@name" (see engine/core/shared_objects.h).
namespace app {

// Registers "@world_bend" (bend_x, bias_x, bend_z, pivot of the current runtime's controller).
void register_shared_objects();

}  // namespace app
