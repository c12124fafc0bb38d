// The autopilot's route: which way through the course ahead. Each cell of the seen floor gets a cost
// (falling off is out of the question, red blocks nearly so, walls and blocks are to be driven
// round, the course's edge is best kept at a distance); a pass backwards from the far end gives each
// cell the cheapest way on to the end, moving at most a cell sideways per row, flying over gaps from
// jump pads and falling down drops; the route follows the cheapest way from the hero's cell.
#include <algorithm>
#include <cmath>
#include <limits>

#include "src/autopilot/autopilot.h"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float hero_half_width = 0.45f;
constexpr float gravity = 9.81f;

constexpr float cost_solid = 2000;  // a wall or block in the way, per cell
constexpr float cost_red = 20000;   // a red block in the way, per cell
constexpr float cost_moving = 250;  // a cell a moving piece sweeps: timing may let the hero through
constexpr float cost_moving_red = 3000;
constexpr float cost_edge_near = 60;     // the course's edge within half a unit
constexpr float cost_edge_far = 8;       // within a unit
constexpr float cost_side = 1.5f;        // per cell moved sideways
constexpr float cost_off_centre = 0.3f;  // per unit off the middle of the course

}  // namespace

float autopilot::route_x(float z, float fallback) const {
  if (route_.empty()) return fallback;
  if (!(std::fabs(z) < 1e8f)) return z > 0 ? route_.back() : fallback;  // far beyond either end
  const int r = floor_int(z / cell_size) - route_first_;
  if (r < 0) return fallback;
  return route_[std::size_t(std::min<int>(r, int(route_.size()) - 1))];
}

void autopilot::route(const start_state& s) {
  const int first = int(std::floor(s.pos.y / cell_size));
  const int rows = int(look_ / cell_size);
  route_first_ = first;
  route_.assign(std::size_t(std::max(rows, 0)), s.pos.x);
  if (rows < 2) return;
  const std::size_t cols = columns;
  auto at = [&](int r, int c) -> float& { return cost_grid_[std::size_t(r) * cols + std::size_t(c)]; };
  cost_grid_.assign(std::size_t(rows) * cols, 0);
  route_top_.assign(std::size_t(rows) * cols, -inf);
  std::vector<float>& top = route_top_;
  auto column_x = [](int c) { return x_min + (float(c) + 0.5f) * cell_size; };

  // Which cells can be driven on, a row's columns as bits (bit c + pad for column c), with a border
  // of two cells all round for the edge test.
  constexpr int pad = 2;
  static_assert(columns + 2 * pad <= 64);
  constexpr std::uint64_t strip = ((std::uint64_t(1) << (columns + 2 * pad)) - 1);
  route_ground_.assign(std::size_t(rows + 2 * pad), 0);
  for (int r = -pad; r < rows + pad; ++r)
    route_ground_[std::size_t(r + pad)] = std::uint64_t(solid_row(first + r)) << pad;
  auto void_row = [&](int r) { return ~route_ground_[std::size_t(r + pad)] & strip; };

  // The floor: void cells cannot be driven on; the edge is a risk.
  for (int r = 0; r < rows; ++r) {
    const float z = (float(first + r) + 0.5f) * cell_size;
    const std::uint64_t ground = route_ground_[std::size_t(r + pad)];
    // Void within a cell, and within two.
    const std::uint64_t void1 = void_row(r - 1) | void_row(r) | void_row(r + 1);
    const std::uint64_t void2 = void1 | void_row(r - 2) | void_row(r + 2);
    for (int c = 0; c < columns; ++c) {
      if (!((ground >> (c + pad)) & 1)) {
        at(r, c) = inf;
        continue;
      }
      top[std::size_t(r) * cols + std::size_t(c)] = floor_at(column_x(c), z)->top;
      const float edge = (void1 >> (c + pad - 1)) & 7 ? cost_edge_near : (void2 >> c) & 31 ? cost_edge_far : 0.0f;
      at(r, c) = edge + cost_off_centre * std::fabs(column_x(c));
    }
  }
  // Pieces, grown by the hero's half width: what stays put is in the way, what moves may be timed.
  for (const piece& k : pieces_) {
    if (k.top < s.y + 0.05f && k.top_high < s.y + 0.05f) continue;  // sunk below the floor for good
    const eng::vec2 sweep = (k.high - k.low) * 0.5f;
    const bool moving = glm::length(sweep) > 0.3f || k.top_high - k.top_low > 0.8f;
    const eng::vec2 centre = moving ? (k.high + k.low) * 0.5f : k.centre;
    const float reach_u = k.half_u + hero_half_width + std::fabs(glm::dot(sweep, k.axis_u));
    const float reach_v = k.half_v + hero_half_width + std::fabs(glm::dot(sweep, k.axis_v));
    const float reach = std::max(reach_u, reach_v) + std::fabs(k.spin) * 0.5f;
    const float red = k.kind == piece_kind::red;
    const float add = moving ? (red ? cost_moving_red : cost_moving) : (red ? cost_red : cost_solid);
    const int r0 = std::max(0, int(std::floor((centre.y - reach) / cell_size)) - first);
    const int r1 = std::min(rows - 1, int(std::floor((centre.y + reach) / cell_size)) - first);
    for (int r = r0; r <= r1; ++r) {
      const float z = (float(first + r) + 0.5f) * cell_size;
      for (int c = 0; c < columns; ++c) {
        const eng::vec2 d = eng::vec2(column_x(c), z) - centre;
        if (k.spin != 0 ? glm::length(d) > std::max(k.half_u, k.half_v) + hero_half_width
                        : std::fabs(glm::dot(d, k.axis_u)) > reach_u || std::fabs(glm::dot(d, k.axis_v)) > reach_v)
          continue;
        float& v = at(r, c);
        if (v != inf) v += add;
      }
    }
  }

  // Backwards from the far end: the cheapest way on from each cell.
  route_best_.assign(std::size_t(rows) * cols, inf);
  route_next_.assign(std::size_t(rows) * cols, -1);  // index of the cell it goes on to
  std::vector<float>& best = route_best_;
  std::vector<int>& next = route_next_;
  for (int c = 0; c < columns; ++c)
    if (at(rows - 1, c) != inf) best[std::size_t(rows - 1) * cols + std::size_t(c)] = at(rows - 1, c);
  const float speed = std::max(glm::length(s.vel), 6.0f);
  const int fly_rows = int(speed * 2 * model_.jump_up / gravity / cell_size);
  for (int r = rows - 2; r >= 0; --r) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = std::size_t(r) * cols + std::size_t(c);
      if (at(r, c) == inf) continue;
      const float h = top[i];
      float b = inf;
      int bn = -1;
      auto consider = [&](int r2, int c2, float extra) {
        if (r2 >= rows || c2 < 0 || c2 >= columns) return;
        const std::size_t j = std::size_t(r2) * cols + std::size_t(c2);
        if (best[j] == inf) return;
        if (top[j] > h + 0.35f * float(r2 - r)) return;  // a step too high to drive onto
        if (best[j] + extra < b) {
          b = best[j] + extra;
          bn = int(j);
        }
      };
      for (int dc = -1; dc <= 1; ++dc) consider(r + 1, c + dc, cost_side * float(std::abs(dc)));
      const cell* k = floor_at(column_x(c), (float(first + r) + 0.5f) * cell_size);
      if (k && k->kind == ground::jump) {
        // Thrown over whatever lies between, to somewhere around the throw's reach.
        for (int d = fly_rows * 2 / 3; d <= fly_rows * 4 / 3; ++d)
          for (int dc = -2; dc <= 2; ++dc) consider(r + d, c + dc, cost_side * float(std::abs(dc)));
      }
      if (r + 1 < rows && at(r + 1, c) == inf) {
        // Off an edge: a fall lands as far on as the drop lets the speed carry the hero.
        for (int d = 2; d <= int(2.2f * speed / cell_size); ++d) {
          const int r2 = r + d;
          if (r2 >= rows) break;
          const std::size_t j = std::size_t(r2) * cols + std::size_t(c);
          const float drop = h - top[j];
          if (best[j] == inf || drop < 0.5f) continue;
          const float reach = speed * std::sqrt(2 * drop / gravity) / cell_size;
          if (float(d) > reach * 0.7f && float(d) < reach * 1.3f) consider(r2, c, 0);
        }
      }
      if (b != inf) {
        best[i] = b + at(r, c);
        next[i] = bn;
      }
    }
  }

  // From the hero's cell (or the cheapest one beside it) forward along the cheapest way.
  int c0 = std::clamp(int(std::floor((s.pos.x - x_min) / cell_size)), 0, columns - 1);
  int start = -1;
  float start_cost = inf;
  for (int dc = -2; dc <= 2; ++dc) {
    const int c = c0 + dc;
    if (c < 0 || c >= columns) continue;
    const float v = best[std::size_t(c)] + cost_side * float(std::abs(dc));
    if (v < start_cost) {
      start_cost = v;
      start = c;
    }
  }
  if (start < 0) return;
  int i = start;
  int last_r = 0;
  float last_x = column_x(start);
  while (i >= 0) {
    const int r = i / int(cols);
    const float x = column_x(i % int(cols));
    for (int k = last_r; k <= r; ++k) {
      const float f = r > last_r ? float(k - last_r) / float(r - last_r) : 1;
      route_[std::size_t(k)] = last_x + (x - last_x) * f;
    }
    last_r = r;
    last_x = x;
    i = next[std::size_t(i)];
  }
  for (int k = last_r; k < rows; ++k) route_[std::size_t(k)] = last_x;
}
