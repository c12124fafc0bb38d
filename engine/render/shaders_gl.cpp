#include "engine/render/shaders_gl.h"

namespace eng::gl_shaders {

// The world bend, shared by every vertex shader: a point drops by k * (bend_z dz^2 + bend_x (dx - bias)^2)
// around the pivot (see world_bend.h); normals follow the bent surface.
#define BD_BEND_GLSL                                                                   \
  "uniform vec4 u_bend;   // bend_x, bias_x, bend_z, curve scale\n"                    \
  "uniform vec3 u_pivot;\n"                                                            \
  "vec3 bend_point(vec3 w) {\n"                                                        \
  "  vec3 d = w - u_pivot;\n"                                                          \
  "  float dx = d.x - u_bend.y;\n"                                                     \
  "  w.y -= u_bend.w * (u_bend.z * d.z * d.z + u_bend.x * dx * dx);\n"                 \
  "  return w;\n"                                                                      \
  "}\n"                                                                                \
  "vec3 bend_normal(vec3 w, vec3 n) {\n"                                               \
  "  vec3 d = w - u_pivot;\n"                                                          \
  "  float gx = 2.0 * u_bend.w * u_bend.x * (d.x - u_bend.y);\n"                       \
  "  float gz = 2.0 * u_bend.w * u_bend.z * d.z;\n"                                    \
  "  return vec3(n.x + gx * n.y, n.y, n.z + gz * n.y);\n"                              \
  "}\n"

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
    "uniform mat4 u_view_proj;\n"
    "uniform mat4 u_light_view_proj;\n"
    "uniform float u_normal_offset;\n" BD_BEND_GLSL
    "out vec3 v_world;\n"
    "out vec3 v_normal;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_albedo;\n"
    "out vec4 v_emission;\n"
    "out vec4 v_shadow;\n"
    "void main() {\n"
    "  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);\n"
    "  vec3 w = (model * vec4(a_position, 1.0)).xyz;\n"
    "  vec3 n = normalize(transpose(inverse(mat3(model))) * a_normal);\n"
    "  n = normalize(bend_normal(w, n));\n"
    "  w = bend_point(w);\n"
    "  v_world = w;\n"
    "  v_normal = n;\n"
    "  v_uv = vec2(a_uv.x, 1.0 - a_uv.y);\n"
    "  v_albedo = i_albedo;\n"
    "  v_emission = i_emission;\n"
    "  v_shadow = u_light_view_proj * vec4(w + n * u_normal_offset, 1.0);\n"
    "  gl_Position = u_view_proj * vec4(w, 1.0);\n"
    "}\n";

const char* const mesh_fragment =
    "in vec3 v_world;\n"
    "in vec3 v_normal;\n"
    "in vec2 v_uv;\n"
    "in vec4 v_albedo;\n"
    "in vec4 v_emission;\n"
    "in vec4 v_shadow;\n"
    "uniform sampler2D u_texture;\n"
    "uniform int u_has_texture;\n"
    "uniform highp sampler2DShadow u_shadow_map;\n"
    "uniform int u_shadow_on;\n"
    "uniform float u_shadow_texel;\n"
    "uniform vec3 u_ambient;\n"
    "uniform vec3 u_eye;\n"
    "uniform int u_dir_count;\n"
    "uniform vec3 u_dir_direction[4];\n"
    "uniform vec3 u_dir_color[4];\n"
    "uniform int u_point_count;\n"
    "uniform vec3 u_point_position[8];\n"
    "uniform vec3 u_point_color[8];\n"
    "uniform float u_point_range[8];\n"
    "out vec4 o_color;\n"
    "float lit_fraction() {\n"
    "  vec3 p = v_shadow.xyz / v_shadow.w * 0.5 + 0.5;\n"
    "  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;\n"
    "  float z = p.z - 0.0005;\n"
    "  float t = u_shadow_texel;\n"
    "  float s = texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * t, z));\n"
    "  s += texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * t, z));\n"
    "  s += texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * t, z));\n"
    "  s += texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * t, z));\n"
    "  return s * 0.25;\n"
    "}\n"
    "void main() {\n"
    "  vec4 albedo = v_albedo;\n"
    "  if (u_has_texture != 0) albedo *= texture(u_texture, v_uv);\n"
    "  if (v_emission.w < 0.0) {\n"
    "    o_color = vec4(albedo.rgb + v_emission.rgb, albedo.a);\n"
    "    return;\n"
    "  }\n"
    "  vec3 n = normalize(v_normal);\n"
    "  vec3 v = normalize(u_eye - v_world);\n"
    "  float shin = v_emission.w;\n"
    "  float power = 4.0 + shin * 60.0;\n"
    "  vec3 diffuse = u_ambient;\n"
    "  vec3 spec = vec3(0.0);\n"
    "  for (int i = 0; i < u_dir_count; ++i) {\n"
    "    vec3 l = -u_dir_direction[i];\n"
    "    float ndl = max(dot(n, l), 0.0);\n"
    "    float lit = (i == 0 && u_shadow_on != 0 && ndl > 0.0) ? lit_fraction() : 1.0;\n"
    "    diffuse += u_dir_color[i] * ndl * lit;\n"
    "    vec3 h = normalize(l + v);\n"
    "    spec += u_dir_color[i] * (ndl > 0.0 ? pow(max(dot(n, h), 0.0), power) * shin * lit : 0.0);\n"
    "  }\n"
    "  for (int i = 0; i < u_point_count; ++i) {\n"
    "    vec3 d = u_point_position[i] - v_world;\n"
    "    float dist = length(d);\n"
    "    float fade = clamp(1.0 - dist / u_point_range[i], 0.0, 1.0);\n"
    "    vec3 l = d / max(dist, 1e-4);\n"
    "    float ndl = max(dot(n, l), 0.0);\n"
    "    diffuse += u_point_color[i] * ndl * fade * fade;\n"
    "  }\n"
    "  o_color = vec4(albedo.rgb * diffuse + spec * 0.5 + v_emission.rgb, albedo.a);\n"
    "}\n";

const char* const shadow_fragment =
    "out vec4 o_color;\n"
    "void main() { o_color = vec4(1.0); }\n";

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

const char* const overlay_fragment =
    "in vec2 v_uv;\n"
    "in vec4 v_color;\n"
    "uniform sampler2D u_texture;\n"
    "out vec4 o_color;\n"
    "void main() { o_color = texture(u_texture, v_uv) * v_color; }\n";

#undef BD_BEND_GLSL

}  // namespace eng::gl_shaders
