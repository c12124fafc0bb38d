#include "engine/render/frame_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/particle_system.h"

namespace eng {

namespace {

struct frustum {
  vec4 planes[6];
  explicit frustum(const mat4& m) {
    auto row = [&](int i) { return vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    for (vec4& p : planes) p /= std::max(1e-12f, glm::length(vec3(p)));
  }
  bool sees(vec3 c, float r) const {
    for (const vec4& p : planes)
      if (glm::dot(vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// The bounding sphere of a mesh at its world placement, moved and grown by the world bend.
struct sphere {
  vec3 c;
  float r;
};

sphere bounds(const mat4& model, float mesh_radius, const world_bend* bend) {
  const float s = std::max({glm::length(vec3(model[0])), glm::length(vec3(model[1])), glm::length(vec3(model[2]))});
  sphere out{vec3(model[3]), mesh_radius * s};
  if (bend && !bend->flat()) {
    const float dx = std::fabs(out.c.x - bend->pivot.x - bend->bias_x), dz = std::fabs(out.c.z - bend->pivot.z);
    const float bx = std::fabs(bend->bend_x), bz = std::fabs(bend->bend_z), k = world_bend::curve_scale;
    // The drop varies across the sphere by at most its slope times r plus its curvature times r^2.
    out.r += 2 * k * (bx * dx + bz * dz) * out.r + k * (bx + bz) * out.r * out.r;
    out.c.y -= bend->drop(out.c);
  }
  return out;
}

// Large flat pieces (long floors, walls) in a bent world need vertices inside their faces to curve,
// along each of their long sides (fine_cuts bits).
std::uint8_t needs_fine(mesh_kind k, const mat4& model, const world_bend& bend) {
  if (k != mesh_kind::box && k != mesh_kind::plane) return fine_none;
  // Up to 12 units the sag of a face under a bend of 4 stays below 0.15 units; longer sides are cut
  // into 16, which keeps the sag of a 100-unit floor below 0.1.
  constexpr float longest_plain = 12;
  const float lx = glm::length(vec3(model[0])), lz = glm::length(vec3(model[2]));
  int cuts = (lx > longest_plain ? fine_x : 0) | (lz > longest_plain ? fine_z : 0);
  // A piece cut one way is cut the other way too where the bend sags its straight side visibly (the
  // sag of a chord of length l under the curve c l^2 is c l^2 / 4): a floor and the thin strips
  // lying on it then follow the same curve.
  constexpr float visible_sag = 0.005f;
  const float cx = world_bend::curve_scale * std::fabs(bend.bend_x),
              cz = world_bend::curve_scale * std::fabs(bend.bend_z);
  if (cuts == fine_z && cx * lx * lx * 0.25f > visible_sag) cuts |= fine_x;
  if (cuts == fine_x && cz * lz * lz * 0.25f > visible_sag) cuts |= fine_z;
  return std::uint8_t(cuts);
}

vec4 to_vec4(const color& c) { return {c.r, c.g, c.b, c.a}; }

bool key_less(const mesh_batch& a, const mesh_batch& b) {
  if (a.mesh != b.mesh) return a.mesh < b.mesh;
  if (a.texture != b.texture) return a.texture < b.texture;
  if (a.fine != b.fine) return a.fine < b.fine;
  return a.mirrored < b.mirrored;
}

}  // namespace

frame_builder::bucket& frame_builder::bucket_for(std::vector<bucket>& buckets, const mesh_batch& key) {
  for (bucket& b : buckets)
    if (b.key.mesh == key.mesh && b.key.texture == key.texture && b.key.mirrored == key.mirrored &&
        b.key.blended == key.blended && b.key.fine == key.fine)
      return b;
  buckets.push_back({key, {}, {}});
  return buckets.back();
}

void frame_builder::flush(std::vector<bucket>& buckets, std::vector<mesh_batch>& batches, render_frame& out,
                          bool back_to_front) {
  std::sort(buckets.begin(), buckets.end(), [](const bucket& a, const bucket& b) { return key_less(a.key, b.key); });
  for (bucket& b : buckets) {
    if (b.items.empty()) continue;
    mesh_batch m = b.key;
    m.first = std::uint32_t(out.instances.size());
    m.count = std::uint32_t(b.items.size());
    // Near surfaces first hide what is behind them before it is shaded (software rasterisers gain
    // most); blended ones go far to near so that they cover each other properly.
    order_.resize(b.items.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    const std::vector<float>& d = b.depth;
    if (d.size() == b.items.size()) {
      if (back_to_front)
        std::sort(order_.begin(), order_.end(), [&](std::uint32_t x, std::uint32_t y) { return d[x] > d[y]; });
      else
        std::sort(order_.begin(), order_.end(), [&](std::uint32_t x, std::uint32_t y) { return d[x] < d[y]; });
    }
    for (std::uint32_t i : order_) out.instances.push_back(b.items[i]);
    batches.push_back(m);
    b.items.clear();
    b.depth.clear();
  }
}

void frame_builder::build(const render_world& world, const world_bend* bend, int width, int height,
                          const render_settings& s, render_frame& out) {
  out.width = width;
  out.height = height;
  out.bend = bend ? *bend : world_bend{};
  out.instances.clear();
  out.particles.clear();
  out.passes.clear();
  out.lights.clear();
  out.overlay.clear();
  out.post_aa = s.post_aa;
  out.msaa_samples = s.msaa_samples > 1 ? std::min(s.msaa_samples, 16) : 0;

  cameras_.assign(world.cameras().begin(), world.cameras().end());
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const camera* a, const camera* b) { return a->depth < b->depth; });

  // Lights: ambient ones add up; the directional ones keep their order with the first shadow caster
  // in front; the point lights nearest the first camera.
  vec3 ambient{0};
  bool has_ambient = false;
  int shadow_light = -1;
  std::vector<light_data> points;
  const vec3 eye0 = cameras_.empty() || !cameras_[0]->owner() ? vec3(0) : cameras_[0]->owner()->position();
  for (const light* l : world.lights()) {
    const object* o = l->owner();
    if (!o) continue;
    const vec3 col = vec3(l->color.r, l->color.g, l->color.b) * std::max(0.0f, l->intensity);
    if (l->kind == light_kind::ambient) {
      ambient += col;
      has_ambient = true;
    } else if (l->kind == light_kind::directional) {
      if (int(out.lights.size()) >= s.max_directional_lights) continue;
      light_data d;
      d.kind = light_kind::directional;
      d.direction = glm::normalize(o->forward());
      d.color = col;
      if (l->shadows && shadow_light < 0) {
        shadow_light = 0;
        out.lights.insert(out.lights.begin(), d);
      } else {
        out.lights.push_back(d);
      }
    } else {
      light_data d;
      d.kind = light_kind::point;
      d.position = o->position();
      d.color = col;
      d.range = std::max(1e-3f, l->range);
      points.push_back(d);
    }
  }
  if (int(points.size()) > s.max_point_lights) {
    std::partial_sort(points.begin(), points.begin() + s.max_point_lights, points.end(),
                      [&](const light_data& a, const light_data& b) {
                        return glm::length(a.position - eye0) < glm::length(b.position - eye0);
                      });
    points.resize(std::size_t(s.max_point_lights));
  }
  out.lights.insert(out.lights.end(), points.begin(), points.end());
  out.ambient = has_ambient ? ambient : s.ambient;
  shadow_light_ = shadow_light;

  for (const camera* c : cameras_)
    if (c->owner()) add_pass(world, *c, s, out);

  for (overlay_painter* p : world.painters()) p->paint(out.overlay, width, height);
}

void frame_builder::add_pass(const render_world& world, const camera& cam, const render_settings& s,
                             render_frame& out) {
  const object* co = cam.owner();
  camera_pass pass;
  pass.over_ui = cam.over_ui;
  pass.viewport = cam.pixel_viewport(out.width, out.height);
  if (pass.viewport.w <= 0) return;
  pass.clear = cam.clear_flags;
  pass.background = to_vec4(cam.background);
  pass.view = cam.view_matrix();
  pass.projection = cam.projection(float(pass.viewport.w) / float(pass.viewport.h));
  pass.eye = co->position();
  if (s.sky_and_fog && cam.sky && cam.clear_flags == camera_clear::color) pass.sky = sky_for(cam.background, s);
  const quat q = co->rotation();
  pass.right = q * vec3_right;
  pass.up = q * vec3_up;
  const frustum view(pass.projection * pass.view);
  const world_bend* bend = out.bend.flat() ? nullptr : &out.bend;
  const vec3 fwd = q * vec3_forward;
  pass.forward = fwd;

  const bool shadowed = s.shadows && cam.shadows && shadow_light_ == 0 && !out.lights.empty();
  const float reach = std::max(1.0f, s.shadow_distance);
  mat4 lv{1};
  float ylo = 1e30f, yhi = -1e30f;  // world heights of the surfaces in view within reach
  if (shadowed) {
    const vec3 L = out.lights[0].direction;
    // The map's rows run along the view, so that the stretch in front of the camera fills it.
    const vec3 along = fwd - L * glm::dot(fwd, L);
    lv = glm::lookAtLH(vec3(0), L, glm::length(along) > 0.05f ? glm::normalize(along) : vec3_forward);
  }

  for (const mesh_renderer* m : world.meshes()) {
    const object* o = m->owner();
    if (!o || !cam.draws_layer(o->layer())) continue;
    const mat4& model = o->world_matrix();
    const sphere b = bounds(model, primitive_mesh(m->mesh).radius, bend);
    if (!view.sees(b.c, b.r)) {
      ++pass.culled;
      continue;
    }
    ++pass.drawn;
    if (shadowed && glm::length(b.c - pass.eye) - b.r < reach) {
      const float r = primitive_mesh(m->mesh).radius;
      const float hy = std::min(b.r, r * (std::fabs(model[0].y) + std::fabs(model[1].y) + std::fabs(model[2].y)));
      ylo = std::min(ylo, b.c.y - hy);
      yhi = std::max(yhi, b.c.y + hy);
    }
    const material* mat = material::of(m->material);
    mesh_instance inst;
    inst.model = model;
    mesh_batch key;
    key.mesh = m->mesh;
    if (mat) {
      inst.albedo = to_vec4(mat->albedo);
      inst.emission =
          vec4(mat->emission.r, mat->emission.g, mat->emission.b,
               mat->unlit ? -1.0f - std::max(0.0f, mat->edge_fade) : std::clamp(mat->shininess, 0.0f, 1.0f));
      key.texture = mat->texture_id();
      if (mat->side.a > 0) inst.side = vec4(mat->side.r, mat->side.g, mat->side.b, 1);
    }
    // Drawing the inside winds the faces the other way round, as a mirror does.
    key.mirrored = (glm::determinant(glm::mat3(model)) < 0) != (mat && mat->inside);
    key.fine = bend ? needs_fine(m->mesh, model, *bend) : std::uint8_t(fine_none);
    key.blended = inst.albedo.a < 0.999f;
    bucket& bk = bucket_for(key.blended ? blended_ : opaque_, key);
    bk.items.push_back(inst);
    bk.depth.push_back(glm::dot(b.c - pass.eye, fwd) - b.r);
  }
  flush(opaque_, pass.batches, out, false);
  flush(blended_, pass.batches, out, true);

  if (shadowed) {
    // An orthographic box seen from the light, fitted to the part of the view within reach that holds
    // surfaces: the view's slice out to `reach`, cut to the heights of what is drawn there. Its size
    // moves in steps of 4 units and its centre in whole texels, so that shadows do not crawl.
    const float t = std::tan(glm::radians(std::clamp(cam.fov, 1.0f, 179.0f)) * 0.5f);
    const float aspect = float(pass.viewport.w) / float(pass.viewport.h);
    std::array<vec3, 8> corner;
    int k = 0;
    for (float d : {std::max(0.01f, cam.near_plane), std::min(reach, cam.far_plane)})
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
          corner[std::size_t(k++)] = pass.eye + fwd * d + pass.right * (sx * d * t * aspect) + pass.up * (sy * d * t);
    // The slice cut to the heights that hold surfaces: its corners inside that slab and the points
    // where its edges cross the slab's two planes.
    const bool slab = ylo <= yhi;
    vec3 lo(1e30f), hi(-1e30f);
    auto take = [&](vec3 w) {
      const vec3 p = vec3(lv * vec4(w, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    };
    for (const vec3& c : corner)
      if (!slab || (c.y >= ylo && c.y <= yhi)) take(c);
    if (slab) {
      static const int edges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                       {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
      for (const auto& e : edges) {
        const vec3 a = corner[std::size_t(e[0])], b = corner[std::size_t(e[1])];
        for (float y : {ylo, yhi}) {
          if ((a.y - y) * (b.y - y) > 0 || a.y == b.y) continue;
          take(glm::mix(a, b, (y - a.y) / (b.y - a.y)));
        }
      }
    }
    if (lo.x > hi.x)
      for (const vec3& c : corner) take(c);
    const int map_size = std::clamp(s.shadow_map_size, 16, 4096);
    const float step = 4;
    const float rx = std::ceil((hi.x - lo.x) * 0.5f / step) * step, ry = std::ceil((hi.y - lo.y) * 0.5f / step) * step;
    const float tx = 2 * rx / float(map_size), ty = 2 * ry / float(map_size);
    const float cx = std::floor((lo.x + hi.x) * 0.5f / tx) * tx;
    const float cy = std::floor((lo.y + hi.y) * 0.5f / ty) * ty;
    // Casters up to 30 units toward the light from the nearest surface still throw onto it.
    const float z0 = std::floor(lo.z - 30), depth = std::ceil(hi.z + 1) - z0;
    const mat4 light_view = glm::translate(mat4(1), vec3(-cx, -cy, -z0)) * lv;
    const mat4 light_proj = glm::orthoLH_NO(-rx, rx, -ry, ry, 0.0f, depth);
    pass.shadow.enabled = true;
    pass.shadow.light_view_proj = light_proj * light_view;
    pass.shadow.texel = std::max(tx, ty);
    pass.shadow.map_size = map_size;
    pass.shadow.soft = s.soft_shadows;
    pass.shadow.fill = vec3(cam.background.r, cam.background.g, cam.background.b) * s.shadow_fill;
    for (const mesh_renderer* m : world.meshes()) {
      const object* o = m->owner();
      if (!m->cast_shadow || !o || !cam.draws_layer(o->layer())) continue;
      const mat4& model = o->world_matrix();
      const sphere b = bounds(model, primitive_mesh(m->mesh).radius, bend);
      const vec3 p = vec3(light_view * vec4(b.c, 1));
      if (std::fabs(p.x) > rx + b.r || std::fabs(p.y) > ry + b.r || p.z < -b.r || p.z > depth + b.r) continue;
      mesh_batch key;
      key.mesh = m->mesh;
      key.fine = bend ? needs_fine(m->mesh, model, *bend) : std::uint8_t(fine_none);
      key.mirrored = glm::determinant(glm::mat3(model)) < 0;
      mesh_instance inst;
      inst.model = model;
      bucket_for(shadow_, key).items.push_back(inst);
    }
    flush(shadow_, pass.shadow.batches, out, false);
  }

  for (int additive = 0; additive < 2; ++additive) {
    particle_batch pb;
    pb.additive = additive != 0;
    pb.first = std::uint32_t(out.particles.size());
    for (const particle_system* ps : world.particle_systems()) {
      const object* o = ps->owner();
      if (!o || ps->additive != pb.additive || !cam.draws_layer(o->layer()) || ps->particles().empty()) continue;
      const bool local = ps->simulation_space == particle_space::local;
      const mat4& model = o->world_matrix();
      for (const particle& p : ps->particles()) {
        particle_instance pi;
        pi.position = local ? vec3(model * vec4(p.position, 1)) : p.position;
        pi.size = ps->size_of(p);
        pi.color = to_vec4(ps->color_of(p));
        out.particles.push_back(pi);
      }
    }
    pb.count = std::uint32_t(out.particles.size()) - pb.first;
    if (pb.count) pass.particles.push_back(pb);
  }
  out.passes.push_back(std::move(pass));
}

sky_pass sky_for(const color& background, const render_settings& s) {
  sky_pass k;
  k.enabled = true;
  k.horizon = vec3(background.r, background.g, background.b);
  k.top = glm::mix(k.horizon, vec3(1), std::clamp(s.sky_top_lift, 0.0f, 1.0f));
  k.below = k.horizon * std::max(0.0f, s.sky_below);
  k.fog_start = s.fog_start;
  k.fog_end = std::max(s.fog_start + 0.01f, s.fog_end);
  k.fog_most = std::clamp(s.fog_most, 0.0f, 1.0f);
  return k;
}

vec3 sky_color(const sky_pass& k, vec3 d) {
  const float y = d.y / std::max(glm::length(d), 1e-6f);
  if (y >= 0) return glm::mix(k.horizon, k.top, std::min(y, 1.0f));
  const float t = std::clamp(-y / 0.9f, 0.0f, 1.0f);
  return glm::mix(k.horizon, k.below, t * t * (3 - 2 * t));
}

const camera_pass* sky_in_post(const render_frame& f) {
  if (!f.post_aa || f.msaa_samples > 1) return nullptr;
  for (const camera_pass& p : f.passes) {
    if (p.over_ui) continue;
    const bool whole = p.viewport == pixel_rect{0, 0, f.width, f.height};
    return p.sky.enabled && p.clear == camera_clear::color && whole ? &p : nullptr;
  }
  return nullptr;
}

std::uint32_t draw_calls_of(const render_frame& f) {
  std::uint32_t n = 0;
  const camera_pass* folded = sky_in_post(f);
  for (const camera_pass& p : f.passes)
    n += std::uint32_t(p.batches.size() + p.particles.size() + p.shadow.batches.size() +
                       (p.sky.enabled && &p != folded ? 1 : 0));
  if (f.post_aa && !f.passes.empty()) ++n;
  // 2D quads are clipped on the CPU and go out in runs of the same texture.
  const auto& q = f.overlay.quads();
  for (std::size_t i = 0; i < q.size(); ++i)
    if (i == 0 || q[i].texture != q[i - 1].texture) ++n;
  return n;
}

}  // namespace eng
