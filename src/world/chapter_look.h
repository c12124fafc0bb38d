#pragma once
// The floor look of the stage being built: the chapter's floor material and the cap material, as set
// on `game`.
#include "engine/core/template_ref.h"

// The floor material of the current chapter, or null when game has none for it.
const eng::template_ref* chapter_floor_material();
// The material of every floor cap, or null when game has none.
const eng::template_ref* floor_cap_material();
