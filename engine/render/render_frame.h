#pragma once
// One frame as the backend draws it: what the frame builder gathered from the render world, culled,
// batched and in draw order. Holds only our own types; a backend needs nothing else.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/overlay.h"
#include "engine/render/world_bend.h"

namespace eng {

// One drawn copy of a mesh.
struct mesh_instance {
  mat4 model{1};                 // object to world, mirroring included
  vec4 albedo{1};                // rgba
  vec4 emission{0, 0, 0, 0.2f};  // rgb added light; w: shininess 0..1, or -1 - edge fade for unlit
  vec4 side{0};                  // rgb colour of faces that do not look up; a 0: they take the albedo
};

// Instances [first, first + count) of the frame's instance list drawn with one call.
struct mesh_batch {
  mesh_kind mesh = mesh_kind::box;
  int texture = -1;       // texture-store id or -1
  std::uint8_t fine = 0;  // how the mesh is cut to follow the bend (fine_cuts bits; large objects in a bent world)
  bool mirrored = false;  // negative determinant: the triangles wind the other way
  bool blended = false;   // alpha below 1: drawn after the opaque ones, without writing depth
  std::uint32_t first = 0, count = 0;
};

// One billboard.
struct particle_instance {
  vec3 position{0};  // world
  float size = 1;    // width, units
  vec4 color{1};
};

struct particle_batch {
  bool additive = false;
  std::uint32_t first = 0, count = 0;
};

struct light_data {
  light_kind kind = light_kind::directional;
  vec3 direction{0, 0, 1};  // directional: where the light goes (unit)
  vec3 position{0};         // point
  vec3 color{1};            // colour times intensity
  float range = 10;         // point
};

// The depth pass of the shadow-casting light for one camera.
struct shadow_pass {
  bool enabled = false;
  mat4 light_view_proj{1};          // world to the shadow map's clip space
  float texel = 0.05f;              // width of one shadow-map texel in the world, units
  int map_size = 1024;              // shadow-map pixels along each side
  bool soft = true;                 // linear-filtered lookups (else nearest)
  vec3 fill{0};                     // share of the sun's light left in its shadow, per channel
  std::vector<mesh_batch> batches;  // casters: their faces toward the light
};

// The gradient sky drawn behind a camera's picture and the distance fog that fades surfaces into it.
struct sky_pass {
  bool enabled = false;
  vec3 top{0}, horizon{0}, below{0};  // colours at the zenith, the horizon and straight down
  float fog_start = 0, fog_end = 1;   // depths in front of the eye where fog begins and is thickest, units
  float fog_most = 0;                 // the thickest fog, 0..1
};

struct camera_pass {
  pixel_rect viewport;  // pixels of the target, origin bottom left
  camera_clear clear = camera_clear::color;
  vec4 background{0, 0, 0, 1};
  mat4 view{1}, projection{1};
  vec3 eye{0};                       // camera position, world
  vec3 right{1, 0, 0}, up{0, 1, 0};  // camera axes, world (billboards face the camera)
  vec3 forward{0, 0, 1};             // the view direction, world
  std::vector<mesh_batch> batches;   // opaque batches first, then blended ones
  std::vector<particle_batch> particles;
  shadow_pass shadow;
  sky_pass sky;
  std::uint32_t drawn = 0, culled = 0;  // mesh renderers in and out of view
  bool over_ui = false;                 // drawn after the overlay
};

struct render_frame {
  int width = 0, height = 0;             // target pixels
  world_bend bend;                       // the world-bend controller as it was
  vec3 ambient{0.4f};                    // light everywhere
  std::vector<light_data> lights;        // directional (the shadow caster first) and point lights
  std::vector<mesh_instance> instances;  // every pass's instances, shadows included
  std::vector<particle_instance> particles;
  std::vector<camera_pass> passes;  // in draw order; those over_ui after the overlay
  bool post_aa = false;             // smooth the 3D picture's edges before the 2D overlay
  int msaa_samples = 0;             // draw the 3D picture multisampled (0 or 1: not)
  overlay_list overlay;             // 2D on top of the other passes
};

}  // namespace eng
