// What the autopilot sees: the floor ahead, scanned once per row as it comes into view, and the pieces
// standing on the course, found by a rolling scan and then followed frame by frame.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast.h"
#include "engine/physics/rigid_body.h"
#include "src/autopilot/autopilot.h"
#include "src/hero/hero.h"
#include "src/world/layers.h"

namespace {

constexpr float eye_height = 12;  // rays start this far above the hero and look straight down
constexpr float eye_reach = 40;
constexpr float behind = 6;  // units of course kept behind the hero
constexpr eng::layer_mask piece_mask = eng::layer_bit(world_layers::blocks) | eng::layer_bit(world_layers::walls);

int row_of(float z) { return int(std::floor(z / autopilot::cell_size)); }
float row_z(int r) { return (float(r) + 0.5f) * autopilot::cell_size; }
float column_x(int c) { return autopilot::x_min + (float(c) + 0.5f) * autopilot::cell_size; }

float yaw_of(eng::vec2 axis) { return std::atan2(axis.x, axis.y); }

}  // namespace

void autopilot::swing::update(float v, double now, float dt) {
  if (!seen) {
    value = low = high = turn_value = v;
    seen = true;
    return;
  }
  if (dt <= 0) return;
  const float r = (v - value) / dt;
  // A turn: the motion reverses (or stops at an end after moving).
  if ((rate > 0.05f && r < -0.05f) || (rate < -0.05f && r > 0.05f)) {
    if (turned >= 0) leg = float(now - turned);
    turned = now;
    turn_value = value;
  }
  if (std::fabs(r) > 0.05f || std::fabs(rate) < 0.05f) rate = r;
  value = v;
  low = std::min(low, v);
  high = std::max(high, v);
}

float autopilot::swing::predict(float t, double now) const {
  const float span = high - low;
  if (span < 0.05f || leg < 0.1f || turned < 0) {
    // Unknown swing: straight on, bouncing off the ends seen.
    float v = value + rate * t;
    for (int i = 0; i < 4 && span >= 0.05f && (v > high || v < low); ++i) v = v > high ? 2 * high - v : 2 * low - v;
    return v;
  }
  // From the last turn, eased legs between the ends, reversing each leg.
  const double since = now + double(t) - turned;
  const int legs = int(since / leg);
  const float f = float(since / leg - legs);
  const bool from_low = (turn_value - low < high - turn_value) == (legs % 2 == 0);
  const float e = 0.5f - 0.5f * std::cos(3.14159265f * f);
  return from_low ? low + span * e : high - span * e;
}

void autopilot::look() {
  const eng::object* h = hero::instance->owner();
  const eng::vec3 p = h->position();
  hero_y_ = p.y;
  const int first = row_of(p.z - behind);
  const int last = row_of(p.z + look_);
  if (!started_) {
    floor_id_.fill(std::numeric_limits<int>::min());
    floor_low_ = first - 4;
  }
  if (!started_ || next_floor_row_ < first) next_floor_row_ = first;
  started_ = true;
  // Rows fall behind for good; the ring holds every row from there to the farthest look.
  floor_low_ = std::max(floor_low_, first - 4);
  if (next_floor_row_ < floor_low_) next_floor_row_ = floor_low_;
  // Every ray of the frame starts at the eye over a cell of the new floor rows or of the rolling scan.
  const int piece_first = row_of(p.z - 2), piece_last = piece_first + piece_rows() - 1;
  constexpr float room = 0.5f;
  sight_.gather(
      {column_x(0) - room, p.y + eye_height - eye_reach - room, row_z(std::min(next_floor_row_, piece_first)) - room},
      {column_x(columns - 1) + room, p.y + eye_height + room, row_z(std::max(last, piece_last)) + room});
  for (; next_floor_row_ <= last; ++next_floor_row_) scan_floor_row(next_floor_row_);
  scan_pieces();
  sight_.clear();
  follow_pieces();
}

int autopilot::piece_rows() const { return std::max(1, int((look_ + 2) / cell_size)); }

void autopilot::scan_floor_row(int r) {
  const std::size_t slot = std::size_t(r) & (floor_slots - 1);
  floor_id_[slot] = r;
  row& cells = floor_[slot];
  const float z = row_z(r);
  std::uint32_t& bits = solid_bits_[slot];
  bits = 0;
  for (int c = 0; c < columns; ++c) {
    cell& k = cells[std::size_t(c)];
    auto hit = sight_.cast({column_x(c), hero_y_ + eye_height, z}, {0, -1, 0}, eye_reach, world_layers::ground_mask);
    if (!hit) {
      k.kind = ground::none;
      continue;
    }
    bits |= 1u << c;
    k.top = hit->point.y;
    const eng::object* o = hit->object;
    k.kind = o->compare_tag("boost") ? ground::boost : o->compare_tag("jump") ? ground::jump : ground::floor;
  }
}

bool autopilot::near_floor(int r, int c) const {
  // Within `near` cells of a solid cell, or a row not seen yet.
  constexpr int near = 4;
  std::uint32_t rows = 0;
  for (int k = r - near; k <= r + near; ++k) {
    const std::size_t slot = std::size_t(k) & (floor_slots - 1);
    if (k < floor_low_ || k >= next_floor_row_ || floor_id_[slot] != k) return true;
    rows |= solid_bits_[slot];
  }
  const std::uint32_t band = (1u << (2 * near + 1)) - 1;  // columns c - near .. c + near
  const std::uint32_t around = c >= near ? band << (c - near) : band >> (near - c);
  return (rows & around) != 0;
}

void autopilot::scan_pieces() {
  const eng::vec3 p = hero::instance->owner()->position();
  const int first = row_of(p.z - 2);
  const int rows = piece_rows();
  const int cells = rows * columns;
  for (int i = 0; i < rays_; ++i) {
    scan_cursor_ = (scan_cursor_ + 1) % cells;
    const int r = first + scan_cursor_ / columns;
    const int c = scan_cursor_ % columns;
    // Void far from any floor holds nothing the hero could meet: no need to look there.
    if (!near_floor(r, c)) continue;
    auto hit = sight_.cast({column_x(c), p.y + eye_height, row_z(r)}, {0, -1, 0}, eye_reach, piece_mask);
    if (hit) add_piece(hit->object);
  }
}

void autopilot::add_piece(eng::object* o) {
  for (const piece& k : pieces_)
    if (k.obj.get() == o) return;
  piece k;
  k.obj = o;
  k.kind = o->compare_tag("blockRed") ? piece_kind::red
           : o->compare_tag("block")  ? piece_kind::block
                                      : piece_kind::wall;
  pieces_.push_back(k);
}

void autopilot::follow_pieces() {
  const double now = eng::game_time().time;
  const float hero_z = hero::instance->owner()->position().z;
  std::erase_if(pieces_, [&](const piece& k) {
    const eng::object* o = k.obj.get();
    return !o || !o->active_in_hierarchy() || o->position().z < hero_z - behind;
  });
  for (piece& k : pieces_) {
    eng::object* o = k.obj.get();
    const eng::collider* col = o->get_component<eng::collider>();
    if (!col) continue;
    // The footprint: the collider's box (or the box around its round shape) in world space.
    const eng::collider_shape s = col->shape();
    eng::vec3 centre = s.center, half{0.5f};
    if (s.k == eng::collider_shape::kind::box) {
      half = s.size * 0.5f;
    } else if (s.k == eng::collider_shape::kind::sphere) {
      half = eng::vec3(s.radius);
    } else if (s.k == eng::collider_shape::kind::capsule) {
      half = eng::vec3(s.radius);
      half[int(s.direction)] = s.height * 0.5f;
    }
    const eng::mat4& m = o->world_matrix();
    const eng::vec3 c = eng::vec3(m * eng::vec4(centre, 1));
    const eng::vec3 ax = eng::vec3(m[0]), ay = eng::vec3(m[1]), az = eng::vec3(m[2]);
    // Project the box's three axes on the ground plane and keep the two widest as the footprint.
    const eng::vec2 u = eng::vec2(ax.x, ax.z) * half.x, w = eng::vec2(az.x, az.z) * half.z;
    const eng::vec2 y_flat = eng::vec2(ay.x, ay.z) * half.y;
    const float lu = glm::length(u), lw = glm::length(w);
    const eng::vec2 old_centre = k.centre;
    const float old_yaw = yaw_of(k.axis_u);
    const float old_top = k.top;
    k.centre = {c.x, c.z};
    k.axis_u = lu > 1e-5f ? u / lu : eng::vec2(1, 0);
    k.axis_v = lw > 1e-5f ? w / lw : eng::vec2(0, 1);
    k.half_u = lu + std::fabs(glm::dot(y_flat, k.axis_u));
    k.half_v = lw + std::fabs(glm::dot(y_flat, k.axis_v));
    const float hy = std::fabs(ay.y * half.y) + std::fabs(ax.y * half.x) + std::fabs(az.y * half.z);
    k.bottom = c.y - hy;
    k.top = c.y + hy;
    const double dt = now - k.seen;
    if (!k.fresh && dt > 1e-4) {
      const eng::vec2 v = (k.centre - old_centre) / float(dt);
      float dyaw = yaw_of(k.axis_u) - old_yaw;
      // A box's axis is the same line a half turn later: keep the smallest change.
      while (dyaw > 1.5708f) dyaw -= 3.14159265f;
      while (dyaw < -1.5708f) dyaw += 3.14159265f;
      k.velocity = glm::mix(k.velocity, v, 0.5f);
      k.spin = 0.5f * k.spin + 0.5f * dyaw / float(dt);
      k.rise = 0.5f * k.rise + 0.5f * (k.top - old_top) / float(dt);
    }
    const float step_dt = k.fresh ? 0.0f : float(now - k.seen);
    k.sx.update(k.centre.x, now, step_dt);
    k.sz.update(k.centre.y, now, step_dt);
    k.stop.update(k.top, now, step_dt);
    if (const eng::rigid_body* b = o->get_component<eng::rigid_body>()) k.rolling = !b->is_kinematic();
    if (k.fresh) {
      k.low = k.high = k.centre;
      k.top_low = k.top_high = k.top;
      k.bottom_low = k.bottom;
    } else {
      k.low = glm::min(k.low, k.centre);
      k.high = glm::max(k.high, k.centre);
      k.top_low = std::min(k.top_low, k.top);
      k.top_high = std::max(k.top_high, k.top);
      k.bottom_low = std::min(k.bottom_low, k.bottom);
    }
    k.fresh = false;
    k.seen = now;
  }
}
