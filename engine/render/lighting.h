#pragma once
// The renderer's lighting worked out on the CPU, for checks of what a player sees (contrast between
// surfaces): the same sums the mesh shader makes per vertex.
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/render_frame.h"

namespace eng {

// The colour a surface of material `m` with this world normal takes in the picture, seen along
// `to_eye` (from the surface toward the eye), under the frame's ambient, directional and point lights
// at `where`, in full sun and without fog; 0..1 per channel.
vec3 lit_color(const material& m, vec3 normal, vec3 to_eye, vec3 where, const render_frame& f);

// The relative luminance of an sRGB colour (0 black .. 1 white).
float relative_luminance(vec3 srgb);

// The contrast ratio of two sRGB colours: (lighter + 0.05) / (darker + 0.05), 1 .. 21.
float contrast_ratio(vec3 a, vec3 b);

}  // namespace eng
