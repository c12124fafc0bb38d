#pragma once
// Turns the render world into a render_frame: cameras in depth order, each with the mesh renderers of
// its layers that are inside its view (the world bend taken into account), grouped into batches of the
// same mesh, texture, blending and winding; the shadow casters near it; its particles; then the 2D
// overlay. Reuses its buffers from frame to frame.
#include <cstdint>
#include <vector>

#include "engine/render/render_frame.h"
#include "engine/render/render_world.h"

namespace eng {

struct render_settings {
  vec3 ambient{0.42f, 0.44f, 0.5f};  // light everywhere when the scene has no ambient light
  float shadow_distance = 45;        // shadows fall this far in front of the camera, units
  int shadow_map_size = 1024;        // pixels along each side of the shadow map
  int max_directional_lights = 4;
  int max_point_lights = 8;            // the nearest to the first camera are used
  bool shadows = true;                 // the sun's shadow map (off: every camera draws without it)
  bool soft_shadows = true;            // shadow edges blended over a texel (off: hard, one texel's compare)
  bool post_aa = true;                 // an edge-smoothing pass over the finished 3D picture
  int msaa_samples = 0;                // samples per pixel of a multisampled target (0 or 1: none)
  bool sky_and_fog = true;             // the gradient sky and fog of cameras that ask for them
  float sky_top_lift = 0.35f;          // the zenith: the background this far toward white
  float sky_below = 0.45f;             // straight down: the background times this (the void reads darker)
  float fog_start = 30, fog_end = 80;  // fog begins and is thickest at these depths in front of the eye, units
  float fog_most = 0.85f;              // the thickest fog, 0..1
  float shadow_fill = 0.3f;            // share of the sun left in shadows, tinted by the camera's background
};

// The sky of a camera with this background colour.
sky_pass sky_for(const color& background, const render_settings& s);
// The colour of the sky in world direction d (the backend's shader does the same).
vec3 sky_color(const sky_pass& sky, vec3 d);

class frame_builder {
 public:
  // Fills `out` for a width x height target. `bend` may be null (a flat world).
  void build(const render_world& world, const world_bend* bend, int width, int height, const render_settings& s,
             render_frame& out);

 private:
  struct bucket {
    mesh_batch key;
    std::vector<mesh_instance> items;
    std::vector<float> depth;  // distance along the view of each item
  };
  void add_pass(const render_world& world, const camera& cam, const render_settings& s, render_frame& out);
  // Moves the buckets' items into the frame as batches: nearest first, or farthest first when
  // back_to_front (blended surfaces).
  void flush(std::vector<bucket>& buckets, std::vector<mesh_batch>& batches, render_frame& out, bool back_to_front);
  static bucket& bucket_for(std::vector<bucket>& buckets, const mesh_batch& key);

  std::vector<const camera*> cameras_;
  std::vector<bucket> opaque_, blended_, shadow_;
  std::vector<std::uint32_t> order_;
  int shadow_light_ = -1;  // index of the shadow-casting light in the frame, or -1
};

// The camera pass whose sky the edge-smoothing pass paints, or null: the first pass under the UI when
// it has a sky, clears and covers the whole target, and the frame is smoothed without multisampling.
// That pass leaves the sky's pixels transparent and the smoothing pass fills them as it reads every
// pixel anyway, which saves the sky its own full-screen triangle.
const camera_pass* sky_in_post(const render_frame& f);

// The number of draw calls a backend makes for this frame (meshes, shadows, particles, 2D runs).
std::uint32_t draw_calls_of(const render_frame& f);

}  // namespace eng
