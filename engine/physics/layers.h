#pragma once
// Layer masks for ray casts: bit n stands for object layer n (0..31).
#include <cstdint>

namespace eng {

using layer_mask = std::uint32_t;

inline constexpr layer_mask all_layers = 0xffffffffu;

// The mask of one layer; 0 for a layer outside 0..31.
constexpr layer_mask layer_bit(int layer) { return layer >= 0 && layer < 32 ? layer_mask(1) << layer : 0u; }

// Whether a layer is in a mask.
constexpr bool in_mask(layer_mask mask, int layer) { return (mask & layer_bit(layer)) != 0; }

}  // namespace eng
