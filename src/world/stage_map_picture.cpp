/*
 * Rebuilds a stage and draws it from above as a PNG. collect turns the colliders and column
 * markers of the built pieces into flat shapes in world x and z, canvas fills these layer by
 * layer, and wrap_columns cuts the long strip into columns side by side. The drawing runs directly
 * after map::reset with no frame between, so objects waiting for destruction are still in the tree
 * and have to be skipped. World z grows upward in the picture while row 0 is the top, so rows are
 * flipped wherever the two meet.
 */
#include "src/world/stage_map_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/png_write.h"
#include "engine/tween/tween_sequence.h"
#include "src/camera/tweenDelay.h"
#include "src/camera/wall_rot.h"
#include "src/game/game.h"
#include "src/world/bb.h"
#include "src/world/blockBall.h"
#include "src/world/column_loader.h"
#include "src/world/map.h"

namespace {

using eng::vec2;
using eng::vec3;

// Pieces are drawn in this order, so that obstacles lie over the floor they stand on.
enum class layer_order { floor, pad, raised, obstacle, ball, column, count };

// Either a circle or a hull. A vec2 holds world x and z here, so its y is the world z.
struct shape {
  layer_order order;
  std::uint32_t color;
  bool outline = false;
  bool round = false;
  std::vector<vec2> hull;  // world x, z (convex), when not round
  vec2 centre{0};
  float radius = 0;
};

// map::reset marks the old children of box_target for destruction, and that container is walked
// right after. Parents are checked too, because the mark may sit only on an ancestor.
bool pending_destroy(const eng::object* o) {
  for (; o; o = o->parent())
    if (o->destroy_pending()) return true;
  return false;
}

bool under_mover(const eng::object* o) {
  for (; o; o = o->parent())
    if (o->get_component<tweenDelay>() || o->get_component<eng::tween_sequence>()) return true;
  return false;
}

// Which kind of piece an object with a collider is.
bool classify(const eng::object& o, const eng::collider& c, layer_order& order, std::uint32_t& color, bool& outline) {
  namespace col = stage_map_colors;
  // The first matching test decides, so the order of the branches matters: a trigger never reaches
  // the solid kinds, and a ball under a mover stays on the ball layer.
  outline = false;
  const std::string& tag = o.tag();
  if (c.is_trigger()) {
    if (tag != "clearZone") return false;
    order = layer_order::column;
    color = col::trigger;
    outline = true;
  } else if (tag == "boost" || tag == "jump") {
    order = layer_order::pad;
    color = tag == "boost" ? col::boost : col::jump;
  } else if (o.get_component<bb>()) {
    // A floor block shaped as a wedge is drawn as a ramp on the pad layer, below the raised
    // blocks.
    auto* m = o.get_component<eng::mesh_collider>();
    const bool wedge = m && m->mesh() == eng::mesh_shape::wedge;
    order = wedge ? layer_order::pad : layer_order::raised;
    color = wedge ? col::ramp : col::floor_block;
  } else if (tag == "bottom") {
    order = layer_order::floor;
    color = col::floor;
  } else if (o.get_component<blockBall>()) {
    order = layer_order::ball;
    color = tag == "blockRed" ? col::red : col::ball;
  } else if (under_mover(&o)) {
    order = layer_order::obstacle;
    color = tag == "blockRed" ? col::red : col::mover;
  } else if (o.get_component<wall_rot>()) {
    order = layer_order::obstacle;
    color = col::turning_wall;
  } else if (tag == "blockRed") {
    order = layer_order::obstacle;
    color = col::red;
  } else if (tag == "block") {
    order = layer_order::obstacle;
    color = col::block;
  } else {
    // Walls, and anything solid without a course tag (columns' own colliders).
    order = layer_order::obstacle;
    color = col::wall;
  }
  return true;
}

// Monotone chain: sorts by x, then builds the lower and the upper side. Turns of zero or less are
// popped, which also removes duplicates, so the eight corners of an upright box leave four points.
std::vector<vec2> convex_hull(std::vector<vec2> p) {
  std::sort(p.begin(), p.end(), [](vec2 a, vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (p.size() < 3) return p;
  auto cross = [](vec2 o, vec2 a, vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<vec2> h(2 * p.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  // The way back starts at the second-last point; t keeps the pops from eating into the finished
  // lower side.
  for (std::size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The upper side ends on the starting point again, so the last entry is dropped.
  h.resize(k - 1);
  return h;
}

// Footprint of an object-space box seen from above.
std::vector<vec2> box_footprint(const eng::object& o, vec3 centre, vec3 size) {
  std::vector<vec2> pts;
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the signs: i = 5 gives +x, -y, +z. All eight corners are needed because
    // a tilted box shows its top and bottom at different places.
    const vec3 corner = centre + 0.5f * vec3(i & 1 ? size.x : -size.x, i & 2 ? size.y : -size.y, i & 4 ? size.z : -size.z);
    const vec3 w = o.transform_point(corner);
    pts.emplace_back(w.x, w.z);
  }
  return convex_hull(pts);
}

bool footprint(const eng::object& o, const eng::collider& c, shape& s) {
  // Mirrored segments have an x scale of -1; the absolute value keeps the sign out of the radius.
  const vec3 sc = glm::abs(o.lossy_scale());
  // A round shape stays a circle under uneven scale and takes the larger one: radius 0.5 at x
  // scale 2 and z scale 1 is drawn with radius 1.
  const float flat_scale = std::max(sc.x, sc.z);
  auto circle = [&](vec3 local_centre, float r) {
    const vec3 w = o.transform_point(local_centre);
    s.round = true;
    s.centre = {w.x, w.z};
    s.radius = r * flat_scale;
  };
  if (auto* b = dynamic_cast<const eng::box_collider*>(&c)) {
    s.hull = box_footprint(o, b->center(), b->size());
  } else if (auto* m = dynamic_cast<const eng::mesh_collider*>(&c)) {
    const eng::mesh_shape k = m->mesh();
    if (k == eng::mesh_shape::sphere || k == eng::mesh_shape::cylinder || k == eng::mesh_shape::capsule) {
      circle(vec3(0), 0.5f);
    } else {
      s.hull = box_footprint(o, vec3(0), vec3(1));
    }
  } else if (auto* sp = dynamic_cast<const eng::sphere_collider*>(&c)) {
    circle(sp->center(), sp->radius());
  } else if (auto* cp = dynamic_cast<const eng::capsule_collider*>(&c)) {
    if (cp->direction() == eng::axis::y) {
      circle(cp->center(), cp->radius());
    } else {
      // A lying capsule is drawn as its bounding box: radius 0.5 and height 3 along x give 3 by 1
      // by 1.
      vec3 size(2 * cp->radius());
      size[cp->direction() == eng::axis::x ? 0 : 2] = cp->height();
      s.hull = box_footprint(o, cp->center(), size);
    }
  } else {
    return false;
  }
  return true;
}

void collect(const eng::object& o, std::vector<shape>& out) {
  // Returning here also leaves out all children of an inactive or doomed object.
  if (!o.active_self() || pending_destroy(&o)) return;
  for (std::size_t i = 0; i < o.component_count(); ++i) {
    const eng::component* comp = o.component_at(i);
    if (auto* c = dynamic_cast<const eng::collider*>(comp)) {
      if (!c->enabled()) continue;
      shape s;
      // An object with several colliders adds one shape for each that is both classified and has a
      // known footprint.
      if (!classify(o, *c, s.order, s.color, s.outline) || !footprint(o, *c, s)) continue;
      out.push_back(std::move(s));
    } else if (dynamic_cast<const column_loader*>(comp)) {
      // Columns are taken from the pool before the first frame; their markers show where they stand.
      shape s;
      s.order = layer_order::column;
      s.color = stage_map_colors::column;
      s.round = true;
      const vec3 p = o.position();
      s.centre = {p.x, p.z};
      s.radius = 0.5f;
      out.push_back(std::move(s));
    }
  }
  for (std::size_t i = 0; i < o.child_count(); ++i) collect(*o.child(i), out);
}

struct canvas {
  stage_map_image& img;
  float x_min;

  int px(float x) const { return int(std::floor((x - x_min) * img.ppu)); }
  // At 4 pixels per unit, height 100 and z_min -24, z -24 falls in row 99 and z -23 in row 95.
  int py(float z) const { return img.height - 1 - int(std::floor((z - img.z_min) * img.ppu)); }
  void put(int x, int y, std::uint32_t c) {
    if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    std::uint8_t* p = &img.rgba[(std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4];
    p[0] = std::uint8_t(c >> 16);
    p[1] = std::uint8_t(c >> 8);
    p[2] = std::uint8_t(c);
    p[3] = 255;
  }
  // World point of a pixel's centre.
  vec2 world(int x, int y) const {
    return {x_min + (float(x) + 0.5f) / img.ppu, img.z_min + (float(img.height - 1 - y) + 0.5f) / img.ppu};
  }
  void fill(const shape& s) {
    vec2 lo, hi;
    if (s.round) {
      lo = s.centre - vec2(s.radius);
      hi = s.centre + vec2(s.radius);
    } else {
      // Fewer than three points enclose no area; this also guards the read of hull[0].
      if (s.hull.size() < 3) return;
      lo = hi = s.hull[0];
      for (vec2 p : s.hull) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
    }
    const int x0 = std::max(0, px(lo.x)), x1 = std::min(img.width - 1, px(hi.x));
    // The larger z gives the smaller row, so hi.y sets the first row and lo.y the last.
    const int y0 = std::max(0, py(hi.y)), y1 = std::min(img.height - 1, py(lo.y));
    const float edge = 1.0f / img.ppu;
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const vec2 w = world(x, y);
        const float d = distance_inside(s, w);
        if (d < 0) continue;
        // An outlined shape keeps only the pixels within one pixel's width of its border.
        if (s.outline && d > edge) continue;
        put(x, y, s.color);
      }
    }
  }
  // How far inside the shape a point lies (negative outside).
  static float distance_inside(const shape& s, vec2 p) {
    if (s.round) return s.radius - glm::length(p - s.centre);
    // For a convex hull the smallest signed distance to an edge line tells inside from outside:
    // one negative value is enough to put the point outside.
    float d = 1e30f;
    for (std::size_t i = 0; i < s.hull.size(); ++i) {
      const vec2 a = s.hull[i], b = s.hull[(i + 1) % s.hull.size()];
      const vec2 e = b - a;
      const float len = glm::length(e);
      if (len <= 0) continue;
      // The hull runs counter-clockwise, so the inside is on the left of every edge.
      d = std::min(d, (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / len);
    }
    return d;
  }
};

}  // namespace

// Reads the colour at a world point as 0xRRGGBB, or 0 beyond the picture. It takes x 0 as the
// middle of the width, so it fits an unwrapped strip.
std::uint32_t stage_map_image::at(float x, float z) const {
  const float x_min = -float(width) / (2 * ppu);
  const int px = int(std::floor((x - x_min) * ppu));
  const int py = height - 1 - int(std::floor((z - z_min) * ppu));
  if (px < 0 || py < 0 || px >= width || py >= height) return 0;
  const std::uint8_t* p = &rgba[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4];
  return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

stage_map_image draw_stage_map(const map& m, const stage_map_style& style) {
  std::vector<shape> shapes;
  for (auto& seg : m.ar_generated)
    if (seg) collect(*seg, shapes);
  // These containers hold pieces that are not children of a segment. box_column is left out, since
  // the markers already stand for the columns.
  for (const eng::ref<eng::object>* box : {&m.box_deco, &m.box_target})
    if (eng::object* b = box->get()) collect(*b, shapes);

  stage_map_image img;
  img.ppu = style.pixels_per_unit;
  const float z_max = m.goalZ + style.beyond_goal;
  img.z_min = -m.mapGap / 2;
  // Positions are taken as segment centres: a start at z 0 with mapGap 48 puts the lower border at
  // -24.
  if (!m.ar_generated.empty() && m.ar_generated.front()) img.z_min = m.ar_generated.front()->position().z - m.mapGap / 2;
  img.width = std::max(1, int(std::ceil(2 * style.half_width * img.ppu)));
  img.height = std::max(1, int(std::ceil((z_max - img.z_min) * img.ppu)));
  img.rgba.assign(std::size_t(img.width) * std::size_t(img.height) * 4, 0);
  canvas cv{img, -style.half_width};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) cv.put(x, y, stage_map_colors::background);

  // One pass per layer paints later layers over earlier ones; within a layer the shape collected
  // last wins.
  for (int order = 0; order < int(layer_order::count); ++order)
    for (const shape& s : shapes)
      if (int(s.order) == order) cv.fill(s);

  // Segment edges as ticks on the left border.
  for (auto& seg : m.ar_generated) {
    if (!seg) continue;
    // Touching segments share a tick, while a drop moves the next segment 5 units on and so shows
    // two ticks around the gap.
    for (float edge : {seg->position().z - m.mapGap / 2, seg->position().z + m.mapGap / 2}) {
      const int y = cv.py(edge);
      for (int x = 0; x < std::min(img.width, 6); ++x) cv.put(x, y, stage_map_colors::tick);
    }
  }
  return img;
}

stage_map_image wrap_columns(const stage_map_image& strip, float column_length) {
  const int rows = int(std::ceil(column_length * strip.ppu));
  // A length of zero or less means no wrapping; leaving here also keeps rows from being a zero
  // divisor below.
  if (column_length <= 0 || rows >= strip.height) return strip;
  const int gap = std::max(2, int(strip.ppu));
  // Rounds up: a strip 250 high cut into 100 rows needs (250 + 99) / 100 = 3 columns.
  const int columns = (strip.height + rows - 1) / rows;
  stage_map_image out;
  out.ppu = strip.ppu;
  out.z_min = strip.z_min;
  out.width = columns * strip.width + (columns - 1) * gap;
  out.height = rows;
  out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 255);
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      // Row r of column c shows strip row (counted from the bottom) c * rows + (rows - 1 - r).
      const int from_bottom = c * rows + (rows - 1 - r);
      const std::size_t dst = (std::size_t(r) * std::size_t(out.width) + std::size_t(c * (strip.width + gap))) * 4;
      // The last column may reach past the strip's top. In that example column 2 is transparent
      // for rows 0 to 49, and row 50 shows the strip's top row.
      if (from_bottom >= strip.height) {
        std::fill_n(&out.rgba[dst], std::size_t(strip.width) * 4, std::uint8_t(0));
        continue;
      }
      const std::size_t src = std::size_t(strip.height - 1 - from_bottom) * std::size_t(strip.width) * 4;
      std::copy_n(&strip.rgba[src], std::size_t(strip.width) * 4, &out.rgba[dst]);
    }
  }
  return out;
}

// Works on the live scene: the running stage is torn down, and the game stays on the drawn stage
// afterwards.
bool write_stage_map(int stage, const std::string& png_path, const stage_map_style& style) {
  if (!map::instance || !game::instance) {
    eng::log("map", "no stage to draw: the scene has no map or no game");
    return false;
  }
  // Must come before reset, because generate asks the game which stage to build.
  game::instance->_currentStage = stage;
  map::instance->reset();
  const stage_map_image img = wrap_columns(draw_stage_map(*map::instance, style), style.column_length);
  return eng::write_png(png_path, img.width, img.height, img.rgba);
}
