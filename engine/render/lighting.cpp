/*
 * Shades a surface point on the CPU by summing ambient, directional and point light, and measures
 * the contrast between two colours.
 */
#include "engine/render/lighting.h"

#include <algorithm>
#include <cmath>

namespace eng {

vec3 lit_color(const material& m, vec3 normal, vec3 to_eye, vec3 where, const render_frame& f) {
  const vec3 n = glm::normalize(normal);
  // A 45-degree ramp has n.y of about 0.707 and still counts as looking up; anything steeper takes
  // the side colour when that is set.
  const vec3 albedo =
      m.side.a > 0 && n.y < 0.7f ? vec3(m.side.r, m.side.g, m.side.b) : vec3(m.albedo.r, m.albedo.g, m.albedo.b);
  const vec3 glow(m.emission.r, m.emission.g, m.emission.b);
  if (m.unlit) return glm::clamp(albedo + glow, 0.0f, 1.0f);
  const vec3 v = glm::normalize(to_eye);
  // At shininess 0.2 the power is 16 and the highlight peaks at 0.2 * 0.5 = 0.1 of the light's
  // colour.
  const float shin = std::clamp(m.shininess, 0.0f, 1.0f), power = 4 + shin * 60;
  vec3 light = f.ambient;
  for (const light_data& l : f.lights) {
    if (l.kind == light_kind::directional) {
      const vec3 to_light = -l.direction;
      const float ndl = std::max(glm::dot(n, to_light), 0.0f);
      const vec3 h = glm::normalize(to_light + v);
      // Without the ndl test, a face turned away from the light could still show a highlight.
      const float specular = ndl > 0 ? std::pow(std::max(glm::dot(n, h), 0.0f), power) * shin * 0.5f : 0.0f;
      light += l.color * (ndl + specular);
    } else if (l.kind == light_kind::point) {
      const vec3 d = l.position - where;
      const float dist = glm::length(d);
      const float fade = std::clamp(1 - dist / l.range, 0.0f, 1.0f);
      // The fade is squared, so halfway to the range a quarter is left; the 1e-4 floor avoids
      // dividing by zero at the light itself.
      light += l.color * std::max(glm::dot(n, d / std::max(dist, 1e-4f)), 0.0f) * fade * fade;
    }
  }
  return glm::clamp(albedo * light + glow, 0.0f, 1.0f);
}

float relative_luminance(vec3 c) {
  auto lin = [](float x) { return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

float contrast_ratio(vec3 a, vec3 b) {
  const float la = relative_luminance(a), lb = relative_luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

}  // namespace eng
