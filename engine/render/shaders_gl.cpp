/*
 * Holds the GLSL for meshes, shadows, sky, particles, edge smoothing and the 2D overlay. The
 * strings have no #version line, so it must be put in front, with the BD_ defines that pick a
 * variant; both stages need the same defines or their outputs and inputs do not match. Mesh
 * shading looks up the depths the shadow shaders drew. The sky is either its own triangle or, with
 * BD_FOG_UNDER and BD_SKY, laid under the picture at the end. Meshes then write colour times
 * clear, with clear as alpha: v_fog 0.5 and u_fog.z 0.8 give 0.6, so 0.4 of the sky shows.
 */
#include "engine/render/shaders_gl.h"

namespace eng::gl_shaders {

// The world bend, shared by every vertex shader: a point drops by k * (bend_z dz^2 + bend_x (dx - bias)^2)
// around the pivot (see world_bend.h); normals follow the bent surface.
#define BD_BEND_GLSL                                                   \
  "uniform vec4 u_bend;   // bend_x, bias_x, bend_z, curve scale\n"    \
  "uniform vec3 u_pivot;\n"                                            \
  "vec3 bend_point(vec3 w) {\n"                                        \
  "  vec3 d = w - u_pivot;\n"                                          \
  "  float dx = d.x - u_bend.y;\n"                                     \
  "  w.y -= u_bend.w * (u_bend.z * d.z * d.z + u_bend.x * dx * dx);\n" \
  "  return w;\n"                                                      \
  "}\n"                                                                \
  "vec3 bend_normal(vec3 w, vec3 n) {\n"                               \
  "  vec3 d = w - u_pivot;\n"                                          \
  "  float gx = 2.0 * u_bend.w * u_bend.x * (d.x - u_bend.y);\n"       \
  "  float gz = 2.0 * u_bend.w * u_bend.z * d.z;\n"                    \
  "  return vec3(n.x + gx * n.y, n.y, n.z + gz * n.y);\n"              \
  "}\n"

// The sky behind the course and the colour distant surfaces fade into: the camera's background at the
// horizon, lighter toward the zenith, darker below the horizon down to the void under the course.
#define BD_SKY_GLSL                                                           \
  "uniform vec3 u_sky_top;\n"                                                 \
  "uniform vec3 u_sky_horizon;\n"                                             \
  "uniform vec3 u_sky_void;\n"                                                \
  "vec3 sky_color(vec3 d) {\n"                                                \
  "  float y = d.y / max(length(d), 1e-6);\n"                                 \
  "  vec3 up = mix(u_sky_horizon, u_sky_top, clamp(y, 0.0, 1.0));\n"          \
  "  vec3 down = mix(u_sky_horizon, u_sky_void, smoothstep(0.0, 0.9, -y));\n" \
  "  return y >= 0.0 ? up : down;\n"                                          \
  "}\n"

// Lighting is worked out per vertex (the faces of the course's boxes are flat, so this equals per-pixel
// lighting for the sun), which keeps the fragment work small on software rasterisers; the fragment
// shader adds only the sun's shadow, the texture, the emission and the fog.
const char* const mesh_vertex =
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 1) in vec3 a_normal;\n"
    "layout(location = 2) in vec2 a_uv;\n"
    "layout(location = 3) in vec4 i_model0;\n"
    "layout(location = 4) in vec4 i_model1;\n"
    "layout(location = 5) in vec4 i_model2;\n"
    "layout(location = 6) in vec4 i_model3;\n"
    "layout(location = 7) in vec4 i_albedo;\n"
    "layout(location = 8) in vec4 i_emission;\n"
    "layout(location = 9) in vec4 i_side;\n"
    "uniform mat4 u_view_proj;\n"
    "uniform mat4 u_light_view_proj;\n"
    "uniform float u_normal_offset;\n"
    "uniform vec3 u_ambient;\n"
    "uniform vec3 u_eye;\n"
    "uniform vec3 u_forward;  // the camera's view direction, world\n"
    "uniform vec3 u_fog;      // start depth, 1 / (end - start), most fog (0..1)\n"
    "uniform int u_dir_count;\n"
    "uniform vec3 u_dir_direction[4];\n"
    "uniform vec3 u_dir_color[4];\n"
    "uniform int u_point_count;\n"
    "uniform vec3 u_point_position[8];\n"
    "uniform vec3 u_point_color[8];\n"
    "uniform float u_point_range[8];\n" BD_BEND_GLSL BD_SKY_GLSL
    "// Only what the variant uses is passed on: software rasterisers interpolate every output per pixel.\n"
    "out vec4 v_lit;  // colour under ambient, other lights and highlights (emission too when untextured); alpha\n"
    "#ifdef BD_SHADOWED\n"
    "out vec3 v_sun;     // colour added by the shadow-casting light where it is not in shadow\n"
    "out vec3 v_shadow;  // place in the shadow map (x, y) and depth there\n"
    "#endif\n"
    "#ifdef BD_TEXTURED\n"
    "out vec2 v_uv;\n"
    "out vec3 v_emission;\n"
    "#endif\n"
    "#ifdef BD_FOG_UNDER\n"
    "out float v_fog;  // fog amount before clamping (linear in depth)\n"
    "#elif defined(BD_FOG)\n"
    "out vec4 v_fog;  // the sky's colour this way; fog amount before clamping (linear in depth)\n"
    "#endif\n"
    "void main() {\n"
    "  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);\n"
    "  vec3 w = (model * vec4(a_position, 1.0)).xyz;\n"
    "  // The cofactor matrix turns normals like the inverse transpose, up to a factor of the determinant\n"
    "  // whose sign keeps mirrored normals pointing out.\n"
    "  vec3 ca = model[0].xyz, cb = model[1].xyz, cc = model[2].xyz;\n"
    "  vec3 bc = cross(cb, cc);\n"
    "  vec3 n = normalize(mat3(bc, cross(cc, ca), cross(ca, cb)) * a_normal * sign(dot(ca, bc)));\n"
    "  n = normalize(bend_normal(w, n));\n"
    "  w = bend_point(w);\n"
    "  vec3 view = w - u_eye;\n"
    "#ifdef BD_TEXTURED\n"
    "  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);\n"
    "  v_emission = i_emission.rgb;\n"
    "  vec3 glow = vec3(0.0);\n"
    "#else\n"
    "  vec3 glow = i_emission.rgb;\n"
    "#endif\n"
    "#ifdef BD_FOG_UNDER\n"
    "  v_fog = (dot(view, u_forward) - u_fog.x) * u_fog.y;\n"
    "#elif defined(BD_FOG)\n"
    "  v_fog = vec4(sky_color(view), (dot(view, u_forward) - u_fog.x) * u_fog.y);\n"
    "#endif\n"
    "#ifdef BD_SHADOWED\n"
    "  // The light's projection is orthographic: no division by w.\n"
    "  v_shadow = (u_light_view_proj * vec4(w + n * u_normal_offset, 1.0)).xyz * 0.5 + 0.5;\n"
    "  v_sun = vec3(0.0);\n"
    "#endif\n"
    "  gl_Position = u_view_proj * vec4(w, 1.0);\n"
    "  // Faces that do not look up take the side colour when the material has one (edges read dark).\n"
    "  vec3 albedo = i_side.a > 0.0 && n.y < 0.7 ? i_side.rgb : i_albedo.rgb;\n"
    "  vec3 v = normalize(-view);\n"
    "  if (i_emission.w < 0.0) {\n"
    "    // Unlit: shown as is; a halo's alpha fades toward its outline.\n"
    "    float fade = -1.0 - i_emission.w;\n"
    "    float a = fade > 0.0 ? i_albedo.a * pow(abs(dot(n, v)), fade) : i_albedo.a;\n"
    "    v_lit = vec4(albedo + glow, a);\n"
    "    return;\n"
    "  }\n"
    "  float shin = i_emission.w;\n"
    "  float power = 4.0 + shin * 60.0;\n"
    "  vec3 light = u_ambient;\n"
    "  vec3 sun = vec3(0.0);\n"
    "  for (int i = 0; i < u_dir_count; ++i) {\n"
    "    vec3 l = -u_dir_direction[i];\n"
    "    float ndl = max(dot(n, l), 0.0);\n"
    "    vec3 h = normalize(l + v);\n"
    "    vec3 c = u_dir_color[i] * (ndl + (ndl > 0.0 ? pow(max(dot(n, h), 0.0), power) * shin * 0.5 : 0.0));\n"
    "    if (i == 0) sun = c; else light += c;\n"
    "  }\n"
    "  for (int i = 0; i < u_point_count; ++i) {\n"
    "    vec3 d = u_point_position[i] - w;\n"
    "    float dist = length(d);\n"
    "    float fade = clamp(1.0 - dist / u_point_range[i], 0.0, 1.0);\n"
    "    light += u_point_color[i] * max(dot(n, d / max(dist, 1e-4)), 0.0) * fade * fade;\n"
    "  }\n"
    "#ifdef BD_SHADOWED\n"
    "  v_lit = vec4(albedo * light + glow, i_albedo.a);\n"
    "  v_sun = albedo * sun;\n"
    "#else\n"
    "  v_lit = vec4(albedo * (light + sun) + glow, i_albedo.a);\n"
    "#endif\n"
    "}\n";

// Built in variants, with BD_TEXTURED, BD_SHADOWED and BD_FOG (or BD_FOG_UNDER) defined or not: software
// rasterisers run both sides of a branch, so features a batch does not use are left out of its program.
const char* const mesh_fragment =
    "in vec4 v_lit;\n"
    "#ifdef BD_SHADOWED\n"
    "in vec3 v_sun;\n"
    "in vec3 v_shadow;\n"
    "uniform highp sampler2DShadow u_shadow_map;\n"
    "uniform vec3 u_shadow_fill;      // share of the sun that still reaches shadows, per channel\n"
    "#endif\n"
    "#ifdef BD_TEXTURED\n"
    "in vec2 v_uv;\n"
    "in vec3 v_emission;\n"
    "uniform sampler2D u_texture;\n"
    "#endif\n"
    "#ifdef BD_FOG_UNDER\n"
    "in float v_fog;\n"
    "uniform vec3 u_fog;\n"
    "#elif defined(BD_FOG)\n"
    "in vec4 v_fog;\n"
    "uniform vec3 u_fog;\n"
    "#endif\n"
    "uniform float u_opaque;  // 1 while drawing opaque batches, else 0\n"
    "out vec4 o_color;\n"
    "void main() {\n"
    "  vec4 c = v_lit;\n"
    "#ifdef BD_SHADOWED\n"
    "  vec3 p = vec3(v_shadow.xy, min(v_shadow.z - 0.0005, 1.0));\n"
    "  // One lookup: with soft shadows the map's linear filter compares the four nearest texels and\n"
    "  // blends them, a fade a texel wide (on a software rasteriser each lookup costs about as much as\n"
    "  // the rest of the shading). Outside the map the clamped edge reads as lit.\n"
    "  float lit = texture(u_shadow_map, p);\n"
    "  // Shadows keep a share of the sun, tinted by the sky, instead of going near black.\n"
    "  c.rgb += v_sun * mix(u_shadow_fill, vec3(1.0), lit);\n"
    "#endif\n"
    "#ifdef BD_TEXTURED\n"
    "  c *= texture(u_texture, v_uv);\n"
    "  c.rgb += v_emission;\n"
    "#endif\n"
    "#ifdef BD_FOG_UNDER\n"
    "  // Opaque, over a sky the smoothing pass lays under the picture: the sky shows through as much\n"
    "  // as the fog is thick, which fades the surface into the sky's colour at this very pixel.\n"
    "  float clear = 1.0 - clamp(v_fog, 0.0, 1.0) * u_fog.z;\n"
    "  o_color = vec4(c.rgb * clear, clear);\n"
    "  return;\n"
    "#elif defined(BD_FOG)\n"
    "  c.rgb = mix(c.rgb, v_fog.rgb, clamp(v_fog.a, 0.0, 1.0) * u_fog.z);\n"
    "#endif\n"
    "  // Opaque surfaces cover their pixel whatever the texture's alpha (a sky laid under the picture\n"
    "  // shows only where alpha is below 1).\n"
    "  c.a = max(c.a, u_opaque);\n"
    "  o_color = c;\n"
    "}\n";

// The sky: one triangle over the whole viewport at the far plane, drawn after the opaque surfaces so
// that only uncovered pixels are shaded.
const char* const sky_vertex =
    "uniform mat4 u_inverse_view_proj;\n"
    "uniform vec3 u_eye;\n"
    "out vec3 v_view;\n"
    "void main() {\n"
    "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
    "  vec4 far = u_inverse_view_proj * vec4(p, 1.0, 1.0);\n"
    "  v_view = far.xyz / far.w - u_eye;\n"
    "  gl_Position = vec4(p, 1.0, 1.0);\n"
    "}\n";

// Only the direction of v_view counts, since sky_color divides by its length; the interpolated
// vector needs no normalising here. Upward the blend is linear in the direction's height: 30
// degrees above the horizon gives y 0.5, halfway to the top colour. Downward it is a smoothstep
// that is halfway at y -0.45 and complete at -0.9, about 64 degrees down. Both branches give the
// horizon colour at y 0, so there is no seam. The fog and the smoothing pass use the same
// function, so a change to the gradient reaches all three together.
const char* const sky_fragment = "in vec3 v_view;\n" BD_SKY_GLSL
                                 "out vec4 o_color;\n"
                                 "void main() { o_color = vec4(sky_color(v_view), 1.0); }\n";

// Edge smoothing over the finished picture, kept to three unfiltered lookups a pixel for software
// rasterisers (a filtered lookup costs them about three). Built with BD_SKY defined, it also paints
// the camera's sky behind the picture: the 3D passes left its pixels transparent (alpha is how much
// of a pixel the surfaces cover), and the sky is laid under them here instead of by a full-screen
// triangle of its own.
const char* const post_vertex =
    "#ifdef BD_SKY\n"
    "// A grid of cells over the screen; the sky's colour is worked out at their corners (the gradient\n"
    "// is smooth, so the colours between follow it to well under a step of 8-bit colour).\n"
    "uniform mat4 u_inverse_view_proj;\n"
    "uniform vec3 u_eye;\n"
    "uniform ivec2 u_cells;\n" BD_SKY_GLSL
    "out vec3 v_sky;\n"
    "void main() {\n"
    "  int cell = gl_VertexID / 6, corner = gl_VertexID % 6;\n"
    "  ivec2 c = ivec2(cell % u_cells.x, cell / u_cells.x);\n"
    "  c += ivec2(corner == 1 || corner == 2 || corner == 4 ? 1 : 0, corner == 2 || corner == 4 || corner == 5 ? 1 : "
    "0);\n"
    "  vec2 p = vec2(c) / vec2(u_cells) * 2.0 - 1.0;\n"
    "  vec4 far = u_inverse_view_proj * vec4(p, 1.0, 1.0);\n"
    "  v_sky = sky_color(far.xyz / far.w - u_eye);\n"
    "  gl_Position = vec4(p, 0.0, 1.0);\n"
    "}\n"
    "#else\n"
    "void main() {\n"
    "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
    "  gl_Position = vec4(p, 0.0, 1.0);\n"
    "}\n"
    "#endif\n";

// Reads the pixel and its upper left and upper right neighbours. The pixel's own position is not
// clamped, so the picture must cover the whole area drawn, starting at the same corner. With
// BD_SKY the colours must already be multiplied by their alpha, because the sky is added for the
// uncovered share without scaling the surface again. A brightness difference of 0.02 or less gives
// a neighbour no weight, 0.06 gives 0.15, and 0.1 or more gives 0.3. With both at full weight the
// pixel keeps 0.4 of itself; the weights sum to 1, so overall brightness is not raised.
const char* const post_fragment =
    "uniform sampler2D u_picture;\n"
    "#ifdef BD_SKY\n"
    "in vec3 v_sky;\n"
    "#endif\n"
    "out vec4 o_color;\n"
    "float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }\n"
    "void main() {\n"
    "  ivec2 p = ivec2(gl_FragCoord.xy);\n"
    "  ivec2 last = textureSize(u_picture, 0) - 1;  // the picture's edge repeats outward\n"
    "  vec4 m4 = texelFetch(u_picture, p, 0);\n"
    "  vec4 a4 = texelFetch(u_picture, clamp(p + ivec2(-1, 1), ivec2(0), last), 0);\n"
    "  vec4 b4 = texelFetch(u_picture, clamp(p + ivec2(1, 1), ivec2(0), last), 0);\n"
    "#ifdef BD_SKY\n"
    "  // The sky a pixel away differs from this pixel's by far less than a step of the picture.\n"
    "  vec3 sky = v_sky;\n"
    "  vec3 m = m4.rgb + sky * (1.0 - m4.a), a = a4.rgb + sky * (1.0 - a4.a), b = b4.rgb + sky * (1.0 - b4.a);\n"
    "#else\n"
    "  vec3 m = m4.rgb, a = a4.rgb, b = b4.rgb;\n"
    "#endif\n"
    "  float lm = luma(m);\n"
    "  // The two neighbours above on the diagonals see every edge through the pixel: across a step each\n"
    "  // pixel takes up to a third of them, so a stair step becomes a ramp, the same to the left and to\n"
    "  // the right; flat areas and soft gradients stay as they are.\n"
    "  float wa = smoothstep(0.02, 0.1, abs(luma(a) - lm)) * 0.3;\n"
    "  float wb = smoothstep(0.02, 0.1, abs(luma(b) - lm)) * 0.3;\n"
    "  o_color = vec4(m + (a - m) * wa + (b - m) * wb, 1.0);\n"
    "}\n";

// Draws casters from the light's side. The model columns sit at locations 3 to 6 as in
// mesh_vertex, so the same instance data feeds both. The bend must be the same too: mesh_vertex
// looks up the shadow with the bent position, and casters left straight would drop their shadows
// in the wrong place. For example, with bend_z 0.01, curve scale 1 and no bend in x, a point 10
// units from the pivot along z sinks by 1 unit in both passes. The normal offset belongs to the
// lookup alone, so it is not applied here.
const char* const shadow_vertex =
    "layout(location = 0) in vec3 a_position;\n"
    "layout(location = 3) in vec4 i_model0;\n"
    "layout(location = 4) in vec4 i_model1;\n"
    "layout(location = 5) in vec4 i_model2;\n"
    "layout(location = 6) in vec4 i_model3;\n"
    "uniform mat4 u_view_proj;\n" BD_BEND_GLSL
    "void main() {\n"
    "  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);\n"
    "  gl_Position = u_view_proj * vec4(bend_point((model * vec4(a_position, 1.0)).xyz), 1.0);\n"
    "}\n";

// The depth pass needs only the depth that the rasteriser writes by itself, so no colour output is
// declared. The empty shader is still required, as GLES links no drawing program without a
// fragment stage. mesh_fragment takes 0.0005 off its own depth before comparing it with this one,
// or rounding could make a lit surface shadow itself. The result then mixes in the fill: with a
// fill of 0.3 and a lookup of 0.5, 0.65 of the sun's light arrives.
const char* const shadow_fragment = "void main() {}\n";

// Builds a square that faces the camera around each particle. Only the centre is bent; the corners
// are added afterwards along the camera's axes, so the square stays flat and keeps its shape
// however strong the bend is. Corners are expected at -0.5 and 0.5, which makes the size the full
// width: size 0.4 puts a corner 0.2 to the right and 0.2 up. Doubling them gives the fragment
// shader a range of -1 to 1. Position and size share one vec4, followed by the colour, in the
// order of particle_instance.
const char* const particle_vertex =
    "layout(location = 0) in vec2 a_corner;\n"
    "layout(location = 1) in vec4 i_position_size;\n"
    "layout(location = 2) in vec4 i_color;\n"
    "uniform mat4 u_view_proj;\n"
    "uniform vec3 u_right;\n"
    "uniform vec3 u_up;\n" BD_BEND_GLSL
    "out vec2 v_corner;\n"
    "out vec4 v_color;\n"
    "void main() {\n"
    "  vec3 p = bend_point(i_position_size.xyz);\n"
    "  p += (u_right * a_corner.x + u_up * a_corner.y) * i_position_size.w;\n"
    "  v_corner = a_corner * 2.0;\n"
    "  v_color = i_color;\n"
    "  gl_Position = u_view_proj * vec4(p, 1.0);\n"
    "}\n";

// Cuts a soft disc out of the square. Alpha is full up to a radius of 0.55, half at 0.775 and gone
// at 1, the middle of each side; the square's corners lie at about 1.41 and are dropped.
// Discarding keeps those pixels from touching the target at all, whatever the blend or depth
// state. The colour is not multiplied by the alpha, so the blend function has to do it, for
// additive batches as well, or the soft rim would show as a hard edge.
const char* const particle_fragment =
    "in vec2 v_corner;\n"
    "in vec4 v_color;\n"
    "out vec4 o_color;\n"
    "void main() {\n"
    "  float r = length(v_corner);\n"
    "  float a = 1.0 - smoothstep(0.55, 1.0, r);\n"
    "  if (a <= 0.0) discard;\n"
    "  o_color = vec4(v_color.rgb, v_color.a * a);\n"
    "}\n";

// Maps screen pixels with the origin at the top left to clip space, where y points up, hence the
// flipped second term. On a 720x1280 screen, (0, 0) becomes (-1, 1), (360, 320) becomes (0, 0.5)
// and (720, 1280) becomes (1, -1). u_screen must be the size the quads were laid out for, not the
// window's, and neither side may be zero. Texture coordinates pass unchanged, while mesh_vertex
// flips v.
const char* const overlay_vertex =
    "layout(location = 0) in vec2 a_position;\n"
    "layout(location = 1) in vec2 a_uv;\n"
    "layout(location = 2) in vec4 a_color;\n"
    "uniform vec2 u_screen;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_color;\n"
    "void main() {\n"
    "  v_uv = a_uv;\n"
    "  v_color = a_color;\n"
    "  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);\n"
    "}\n";

// Multiplies texel and vertex colour, alpha included: a texel alpha of 0.5 under a vertex alpha of
// 0.5 gives 0.25. There is no untextured variant, so a plain coloured quad needs a white texel to
// show its own colour; any other texel tints it. Nothing is discarded, so fully transparent pixels
// still reach blending. Vertex alpha does not scale the colour, which suits blending that
// multiplies by source alpha.
const char* const overlay_fragment =
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "uniform sampler2D u_texture;\n"
    "out vec4 o_color;\n"
    "void main() { o_color = texture(u_texture, v_uv) * v_color; }\n";

#undef BD_BEND_GLSL
#undef BD_SKY_GLSL

}  // namespace eng::gl_shaders
