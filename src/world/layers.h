#pragma once
// Object layers of the course. The hero's ground rays use a mask of the ground layer only, so that
// blocks, walls, balls and triggers never count as ground.
#include "engine/physics/layers.h"

namespace world_layers {

inline constexpr int ground = 8;    // floor pieces, floor blocks (`bb`), boost and jump pads, clear-zone floor
inline constexpr int blocks = 9;    // blocks, red blocks and ball blocks (tags "block", "blockRed")
inline constexpr int walls = 10;    // walls (tag "wall"), turning walls and columns
inline constexpr int triggers = 11; // the clear-zone trigger and other volumes the hero only enters
inline constexpr int deco = 12;     // floating decorations and caps: drawn, never touched

// The mask the hero's ground check casts against.
inline constexpr eng::layer_mask ground_mask = eng::layer_bit(ground);

}  // namespace world_layers
