#pragma once
// Where the pooled effects of bumped and smashed pieces appear: at the piece's x and z, a little above
// the hero's height (the piece's own height when there is no hero).
#include "engine/core/math.h"
#include "engine/core/template_ref.h"

namespace eng {
class object;
}

// Takes `effect` from the pool at (piece x, hero y + rise, piece z), unrotated, with no parent.
void show_piece_effect(const eng::template_ref& effect, const eng::object& piece, float rise);
// Takes `effect` from the pool at a world point, unrotated, with no parent.
void show_effect_at(const eng::template_ref& effect, eng::vec3 point);
