// How the autopilot chooses where to head: rollouts of a point model of the hero over the course it
// has seen, for every heading it can turn to, scored by what would happen.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "src/autopilot/autopilot.h"
#include "src/hero/hero.h"

namespace {

constexpr float gravity = 9.81f;
constexpr float dt = 0.05f;      // seconds per rollout step
constexpr float horizon = 2.4f;  // seconds rolled out
constexpr int steps = int(horizon / dt);
constexpr float hero_radius = 0.6f;                                 // the hero's footprint as a circle
constexpr float spin_radius = 0.82f;                                // the circle its corners sweep while it spins
constexpr float hero_half_width = 0.45f, hero_half_length = 0.65f;  // the hero's box
constexpr float piece_margin = 0.1f;                                // room kept from pieces, units
constexpr float red_margin = 0.25f;                                 // red blocks are given a wider berth
constexpr float touching = 0.5f;  // a piece this close to the hero's centre is already against it
constexpr float hero_height = 0.5f;
constexpr float step_up = 0.35f;       // a rise of floor the hero drives onto; higher is a wall
constexpr std::size_t keep_first = 5;  // first headings tried with a second one after them
constexpr float widest_heading = 80;   // degrees either side of straight ahead that plans may use
constexpr float fall_limit = 8;        // a fall this far below the start ends the attempt
constexpr float escape_min_turn = 30;  // degrees: the least turn away from a piece that holds the hero
constexpr float ball_falling = 2;      // units per second down: a ball below the course this fast is gone
constexpr float ball_bounce = 2.5f;    // units a ball is reckoned to bounce above or below where it is

// Costs: falling off is worst; a red block may launch the hero; walls and blocks bump it.
constexpr float cost_fall = 1e6f;
constexpr float cost_fall_per_second = 1e4f;
constexpr float cost_red = 3e4f;
constexpr float cost_wall = 3000;
constexpr float cost_block = 2500;
constexpr float cost_step = 3000;      // driving into a raised floor's side
constexpr float cost_edge = 80;        // per second with the course's edge within a unit
constexpr float cost_edge_near = 600;  // per second with the edge within reach of a wheel
constexpr float cost_route = 40;       // per unit off the route, per second
constexpr float reward_progress = 12;  // per unit along +z
constexpr float cost_turn = 2.0f;      // per degree turned
constexpr float cost_heading = 40;     // per 90 degrees off straight at the end

// A jump pad's throw takes the heading the push had: taken while a turn ends, it may go either way.
constexpr float cost_throw_in_turn = 2000;  // a throw taken while turning or as a turn ends
constexpr float turn_end_doubt = 0.12f;     // seconds either side of a turn's end the throw is uncertain

// Patience: a hero getting nowhere would rather push through a plain block than keep circling.
constexpr float patience = 3;             // seconds without getting on before plain blocks cost less
constexpr float patience_fade = 4;        // seconds over which their cost falls to the least
constexpr float block_cost_least = 0.1f;  // the least share of a plain block's cost

float wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360;
  return a - 180;
}
// Degrees of right turn from one heading to another, 0..360.
float right_turn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d < 0) d += 360;
  return d;
}
eng::vec2 heading_dir(float yaw_deg) {
  const float r = yaw_deg * 0.017453293f;
  return {std::sin(r), std::cos(r)};
}
// The eight directions round the hero in which the clearance to the course's edge is felt.
const std::array<eng::vec2, 8>& compass() {
  static const std::array<eng::vec2, 8> dirs = [] {
    std::array<eng::vec2, 8> d;
    for (int a = 0; a < 8; ++a) d[std::size_t(a)] = heading_dir(float(a) * 45);
    return d;
  }();
  return dirs;
}
eng::vec2 rotated(eng::vec2 v, float rad) {
  const float c = std::cos(rad), s = std::sin(rad);
  // A positive yaw turns +z toward +x.
  return {v.x * c + v.y * s, -v.x * s + v.y * c};
}
// Whether the hero's box (centre, forward and side axes, half length and width) overlaps a piece's
// footprint, by separating axes.
bool boxes_overlap(eng::vec2 c, eng::vec2 f, eng::vec2 r, float hl, float hw, const autopilot::predicted_piece& q) {
  const eng::vec2 d = q.centre - c;
  const eng::vec2 axes[4] = {f, r, q.axis_u, q.axis_v};
  for (const eng::vec2& a : axes) {
    const float ra = hl * std::fabs(glm::dot(f, a)) + hw * std::fabs(glm::dot(r, a));
    const float rb = q.half_u * std::fabs(glm::dot(q.axis_u, a)) + q.half_v * std::fabs(glm::dot(q.axis_v, a));
    if (std::fabs(glm::dot(d, a)) > ra + rb) return false;
  }
  return true;
}
bool solid(const autopilot::cell* c) {
  return c && c->kind != autopilot::ground::none && c->kind != autopilot::ground::unknown;
}

}  // namespace

autopilot::choice autopilot::plan(bool escaping, float lag) {
  ++plans;
  lag_ = std::isfinite(lag) ? std::clamp(lag, 0.0f, 0.5f) : 0.0f;
  // After a few seconds without getting on, a plain block's bump costs less and less.
  const float stalled = best_z_time_ < 0 ? 0.0f : float(eng::game_time().time - best_z_time_);
  block_cost_scale_ = std::clamp(1 - (stalled - patience) / patience_fade, block_cost_least, 1.0f);
  hero* h = hero::instance;
  eng::rigid_body* rb = h->rigid.get();
  const float step = eng::game_time().fixed_delta;
  const float mass = rb->mass() > 0 ? rb->mass() : 1;
  float friction = 0.6f;
  if (const eng::collider* c = h->owner()->get_component<eng::collider>()) friction = (c->friction() + 0.6f) * 0.5f;
  model_.drive = hero::accelSpeed * step * 80 / mass;
  model_.friction = friction * gravity;
  model_.drag = rb->drag();
  model_.jump_up = 600 * step / mass - gravity * step;
  model_.jump_fwd = 150 * step / mass;
  model_.turn_rate = hero::maxTurnSpeed / step;
  model_.boost_time = h->boostTime;
  model_.bump = 250 * step / mass;

  start_state s;
  const eng::vec3 p = h->owner()->position();
  const eng::vec3 v = rb->velocity();
  s.pos = {p.x, p.z};
  s.vel = {v.x, v.z};
  s.y = p.y;
  s.vy = v.y;
  s.yaw = yaw();
  const cell* under = floor_at(p.x, p.z);
  s.grounded = solid(under) && std::fabs(under->top - p.y) < 0.3f && v.y < 1.5f;
  s.since_jump = float(eng::game_time().time - last_jump_);
  s.boost_left = boosting_ ? boost_left_ : 0;

  // Where the pieces will be at each step, from where they are and how they move.
  ahead_.resize(std::size_t(steps));
  for (std::vector<predicted_piece>& a : ahead_) a.clear();
  for (int i = 0; i < steps; ++i) {
    const float t = float(i + 1) * dt;
    const float tm = std::min(t, 1.0f);  // motion is trusted for a second
    for (std::size_t n = 0; n < pieces_.size(); ++n) {
      const piece& k = pieces_[n];
      predicted_piece q;
      q.id = int(n);
      const double now = eng::game_time().time;
      if (k.rolling) {
        // A ball rolls on; it may be anywhere in the height it bounces through.
        q.centre = k.centre + k.velocity * tm;
      } else {
        q.centre = {k.sx.predict(std::min(t, 1.5f), now), k.sz.predict(std::min(t, 1.5f), now)};
      }
      q.axis_u = k.spin != 0 ? rotated(k.axis_u, k.spin * tm) : k.axis_u;
      q.axis_v = k.spin != 0 ? rotated(k.axis_v, k.spin * tm) : k.axis_v;
      q.half_u = k.half_u;
      q.half_v = k.half_v;
      q.top = k.stop.predict(std::min(t, 1.5f), now);
      q.bottom = k.bottom + (q.top - k.top);
      if (k.rolling) {
        if (k.rise < -ball_falling && k.bottom < s.y - 0.3f) {
          // Dropping below the course (into a gap or off the side): it falls on and out of the way.
          const float fall = k.rise * tm - 0.5f * gravity * t * t;
          q.top = k.top + fall;
          q.bottom = k.bottom + fall;
        } else {
          // Bouncing: anywhere in the heights it has been seen to bounce through, near where it is
          // (not where it once fell to before it was set back).
          q.top = k.top + std::clamp(k.top_high - k.top, 0.0f, ball_bounce);
          q.bottom = k.bottom - std::clamp(k.bottom - k.bottom_low, 0.0f, ball_bounce);
        }
      }
      q.kind = k.kind;
      if (std::fabs(q.centre.y - s.pos.y) > 30) continue;
      ahead_[std::size_t(i)].push_back(q);
    }
  }

  // Pieces the hero already touches are what it drives away from: they do not count against a plan
  // while it gets clear of them (a moment later they count again).
  // Escaping, the piece that holds the hero counts: a way out goes round it.
  const int clearing = escaping ? 0 : int(0.3f / dt);
  for (int i = 0; i < std::min(clearing, steps); ++i)
    std::erase_if(ahead_[std::size_t(i)], [&](const predicted_piece& q) {
      const piece& k = pieces_[std::size_t(q.id)];
      const eng::vec2 d = s.pos - k.centre;
      const float du = std::clamp(glm::dot(d, k.axis_u), -k.half_u, k.half_u);
      const float dv = std::clamp(glm::dot(d, k.axis_v), -k.half_v, k.half_v);
      return glm::length(s.pos - (k.centre + k.axis_u * du + k.axis_v * dv)) < touching && k.top > s.y + 0.05f &&
             k.bottom < s.y + hero_height;
    });

  // Each step's pieces sorted along the course, with the farthest reach among them, so that a
  // rollout looks only at those near it.
  ahead_reach_.assign(std::size_t(steps), 0);
  for (std::size_t i = 0; i < ahead_.size(); ++i) {
    std::sort(ahead_[i].begin(), ahead_[i].end(),
              [](const predicted_piece& a, const predicted_piece& b) { return a.centre.y < b.centre.y; });
    for (const predicted_piece& q : ahead_[i])
      ahead_reach_[i] = std::max(ahead_reach_[i], q.half_u + q.half_v + spin_radius + red_margin);
  }

  route(s);
  mark_inland(s);

  // Headings reachable with right turns of whole steps, within reach of straight ahead.
  std::vector<float> headings;
  const float per_step = hero::maxTurnSpeed;
  for (int k = 0; float(k) * per_step < 360; ++k) {
    const float y = s.yaw + float(k) * per_step;
    if (std::fabs(wrap180(y)) > widest_heading) continue;
    // Escaping, the heading that drove the hero into the piece is not tried again.
    if (escaping && std::fabs(wrap180(y - s.yaw)) < escape_min_turn) continue;
    headings.push_back(y);
  }
  if (headings.empty()) return {s.yaw + 90, horizon, s.yaw + 90, 0};

  choice best;
  best.cost = 1e30f;
  std::vector<rollout_ask> asks;
  std::vector<float> costs;
  for (float y1 : headings) asks.push_back({y1, horizon, y1});
  // Each first heading's state kept at the end of each hold the second stage tries.
  const std::vector<float> holds{0.25f, 0.6f, 1.1f};
  rollouts(s, asks, costs, {}, holds);
  std::vector<choice> firsts;
  for (std::size_t k = 0; k < asks.size(); ++k) {
    choice c{asks[k].yaw1, asks[k].hold, asks[k].yaw2, costs[k]};
    firsts.push_back(c);
    if (c.cost < best.cost) best = c;
  }
  std::sort(firsts.begin(), firsts.end(), [](const choice& a, const choice& b) { return a.cost < b.cost; });
  const std::size_t keep = std::min<std::size_t>(keep_first, firsts.size());
  // Where each first heading stands among the rollouts just made.
  std::vector<int> first_of(keep, -1), like, from;
  for (std::size_t i = 0; i < keep; ++i)
    for (std::size_t k = 0; k < asks.size(); ++k)
      if (asks[k].yaw1 == firsts[i].yaw1) first_of[i] = int(k);
  asks.clear();
  for (std::size_t i = 0; i < keep; ++i) {
    for (std::size_t h = 0; h < holds.size(); ++h) {
      for (std::size_t j = 0; j < headings.size(); j += 2) {
        // The second heading is a turn from the first: the same set, seen from there.
        const float y2 = firsts[i].yaw1 + right_turn(firsts[i].yaw1, headings[j]);
        asks.push_back({firsts[i].yaw1, holds[h], y2});
        // No second turn: it drives as the first heading held throughout did. Otherwise it does so
        // until the hold ends.
        like.push_back(y2 == firsts[i].yaw1 ? first_of[i] : -1);
        from.push_back(int(std::size_t(first_of[i]) * holds.size() + h));
      }
    }
  }
  rollouts(s, asks, costs, like, {}, from);
  for (std::size_t k = 0; k < asks.size(); ++k) {
    choice c{asks[k].yaw1, asks[k].hold, asks[k].yaw2, costs[k]};
    if (c.cost < best.cost) best = c;
  }
  plan_cost = best.cost;
  if (trace) {
    std::printf("plan t %.2f yaw %.1f -> y1 %.1f hold %.2f y2 %.1f cost %.0f (straight %.0f)\n", eng::game_time().time,
                s.yaw, best.yaw1, best.hold, best.yaw2, best.cost, rollout(s, s.yaw, horizon, s.yaw));
    for (const piece& k : pieces_)
      if (glm::length(k.centre - s.pos) < 3)
        std::printf(
            "   piece %s kind %d c %.2f %.2f top %.2f [%.2f %.2f] rate %.2f leg %.2f turned %.2f pred0.5 %.2f pred1 "
            "%.2f\n",
            k.obj ? k.obj->name().c_str() : "-", int(k.kind), k.centre.x, k.centre.y, k.top, k.stop.low, k.stop.high,
            k.stop.rate, k.stop.leg, k.stop.turned, k.stop.predict(0.5f, eng::game_time().time),
            k.stop.predict(1.0f, eng::game_time().time));
    tracing_ = true;
    rollout(s, best.yaw1, best.hold, best.yaw2);
    tracing_ = false;
  }
  return best;
}

void autopilot::mark_inland(const start_state& s) {
  // Rows from well behind the hero (a bump may throw it back) to the last row seen.
  constexpr int reach = inland_reach;
  static_assert(columns + 2 * reach <= 64);
  inland_first_ = row_index(s.pos.y) - 24;
  inland_rows_ = std::max(0, next_floor_row_ - inland_first_);
  const int rows = inland_rows_ + 2 * reach;
  // Solid across `reach` cells either way along each row (bit c: columns c - reach .. c + reach, with
  // nothing solid outside the strip), then down each column.
  std::vector<std::uint64_t>& across = inland_across_;
  std::vector<std::uint64_t>& close = close_across_;
  across.assign(std::size_t(rows), 0);
  close.assign(std::size_t(rows), 0);
  for (int r = 0; r < rows; ++r) {
    const std::uint64_t solid = std::uint64_t(solid_row(inland_first_ - reach + r)) << reach;
    std::uint64_t all = solid, near = solid >> 1;
    for (int d = 1; d <= 2 * reach; ++d) all &= solid >> d;
    for (int d = 2; d < 2 * reach; ++d) near &= solid >> d;
    across[std::size_t(r)] = all;
    close[std::size_t(r)] = near;
  }
  inland_.assign(std::size_t(inland_rows_ * columns), 0);
  for (int r = 0; r < inland_rows_; ++r) {
    std::uint64_t all = across[std::size_t(r)], near = close[std::size_t(r + 1)];
    for (int d = 1; d <= 2 * reach; ++d) all &= across[std::size_t(r + d)];
    for (int d = 2; d < 2 * reach; ++d) near &= close[std::size_t(r + d)];
    for (int c = 0; c < columns; ++c)
      inland_[std::size_t(r * columns + c)] =
          std::uint8_t(((all >> c) & 1 ? is_inland : 0) | ((near >> c) & 1 ? is_close_inland : 0));
  }
}

namespace {
// When each phase of a rollout begins, seconds from its start, and the turns it makes, degrees.
struct rollout_times {
  float yaw1, yaw2, turn1, turn2, t0, t1, t2, t3;
};
}  // namespace

struct autopilot::roller {
  eng::vec2 pos{0}, u{0};
  float y = 0, vy = 0;
  bool grounded = true;
  float since_jump = 0, boost_left = 0;
  eng::vec2 dir{0};  // the push's direction
  float heading = 0;
  // The direction of the heading, worked out again only when the heading changes.
  float dir_of = 0;
  eng::vec2 heading_now{0};
  int i = 0;           // the next step
  bool ended = false;  // lost: no more steps
  // The floor cell last looked up, and where: the next step starts there.
  eng::vec2 looked_at{std::numeric_limits<float>::quiet_NaN()};
  const cell* looked = nullptr;
  std::vector<int> touched;  // pieces bumped or smashed: each counts once
  // What the steps cost, in order. A throw taken near the end of a turn costs or not depending on
  // when that rollout's turns end, so it is reckoned for each rollout that shared the step.
  struct charge {
    float amount, t;
    bool is_throw, turning;
  };
  std::vector<charge> charges;

  // A rollout that ends in the air goes on until the hero lands or is lost: a fall that ends the
  // attempt just after the horizon is still a fall.
  static constexpr int extra = int(2.0f / dt);

  // Ready to roll out from s.
  void start(const start_state& s) {
    pos = s.pos;
    u = s.vel;
    y = s.y;
    vy = s.vy;
    grounded = s.grounded;
    since_jump = s.since_jump;
    boost_left = s.boost_left;
    dir = heading_dir(s.yaw);
    heading = s.yaw;
    dir_of = s.yaw;
    heading_now = dir;
    i = 0;
    ended = false;
    looked_at = eng::vec2(std::numeric_limits<float>::quiet_NaN());
    looked = nullptr;
    touched.clear();
    charges.clear();
  }
  bool more() const { return !ended && (i < steps || (!grounded && i < steps + extra)); }
  eng::vec2 facing() {
    if (heading != dir_of) {
      dir_of = heading;
      heading_now = heading_dir(heading);
    }
    return heading_now;
  }
  // The costs so far for a rollout with these times, and the whole cost once it has ended.
  float spent(const rollout_times& w) const {
    float cost = (w.turn1 + w.turn2) * cost_turn;
    for (const charge& c : charges)
      if (!c.is_throw || c.turning || std::fabs(c.t - w.t1) < turn_end_doubt || std::fabs(c.t - w.t3) < turn_end_doubt)
        cost += c.amount;
    return cost;
  }
  float cost(const rollout_times& w, const start_state& s) const {
    float cost = spent(w);
    cost -= reward_progress * (pos.y - s.pos.y);
    cost += cost_heading * std::fabs(wrap180(heading)) / 90;
    return cost;
  }
  // The heading at step i of a rollout with these times, and whether the press is down.
  static void phase(const rollout_times& w, const start_state& s, float turn_rate, int i, float& heading,
                    bool& turning) {
    const float t = float(i) * dt;
    if (t < w.t0) {
      heading = s.yaw;
      turning = false;
    } else if (t < w.t1) {
      heading = s.yaw + turn_rate * (t + dt - w.t0);
      turning = true;
    } else if (t < w.t2) {
      heading = w.yaw1;
      turning = false;
    } else if (t < w.t3) {
      heading = w.yaw1 + turn_rate * (t + dt - w.t2);
      turning = true;
    } else {
      heading = w.yaw2;
      turning = false;
    }
  }
  void step(const autopilot& a, const start_state& s, float new_heading, bool turning, const rollout_times* shown);
};

void autopilot::roller::step(const autopilot& a, const start_state& s, float new_heading, bool turning,
                             const rollout_times* shown) {
  const drive_model& m = a.model_;
  const float t = float(i) * dt;
  heading = new_heading;
  // While the press is down the push keeps its old heading; released, it takes the new one.
  if (!turning) dir = facing();

  if (grounded) {
    const cell* c = pos.x == looked_at.x && pos.y == looked_at.y ? looked : a.floor_at(pos.x, pos.y);
    if (!solid(c) || c->top < y - step_up) {
      grounded = false;
      vy = std::min(vy, 0.0f);
    } else {
      // On the floor the hero does not move up or down: the fall it landed with is over.
      y = c->top;
      vy = 0;
      float factor = turning ? hero::turnAccelRatio : 1.0f;
      if (c->kind == ground::boost) {
        factor *= 3;
        boost_left = m.boost_time;
      }
      if (c->kind == ground::jump && since_jump >= 1) {
        // A throw takes the heading the push had: taken while a turn ends, it may go either way.
        charges.push_back({cost_throw_in_turn, t, true, turning});
        vy = m.jump_up;
        u += dir * m.jump_fwd;
        since_jump = 0;
        grounded = false;
      } else {
        u += dir * (m.drive * factor * dt);
        const float speed = glm::length(u);
        if (speed > 1e-4f) u -= u / speed * std::min(speed, m.friction * dt);
        if (since_jump > 0.5f && glm::length(u) > hero::maxSpeed) u = glm::normalize(u) * hero::maxSpeed;
        boost_left -= dt;
      }
    }
  }
  u *= 1 / (1 + m.drag * dt);
  since_jump += dt;
  eng::vec2 next = pos + u * dt;
  const cell* nc = a.floor_at(next.x, next.y);
  looked_at = next;
  looked = nc;
  if (grounded) {
    if (solid(nc) && nc->top > y + step_up) {
      // The side of a raised floor: a bump like a wall's.
      charges.push_back({cost_step * (1.2f - 0.6f * std::min(t / horizon, 1.0f)), t, false, false});
      u = -u * 0.3f;
      next = pos;
      nc = a.floor_at(next.x, next.y);
      looked_at = next;
      looked = nc;
    }
    // Clearance: the course's edge close beside the hero is a risk, the closer the worse (the model
    // is good to a few tenths of a unit, and less while spinning).
    const float near = turning ? 0.7f : 0.45f, far = turning ? 1.2f : 0.9f;
    bool at_near = false, at_far = false;
    const std::uint8_t inland = a.inland_at(next);
    const std::array<eng::vec2, 8>& round = compass();
    if (inland & is_close_inland) {
      // Floor all round within 0.9 units (the near look reaches 0.7 at most): only a far look beyond
      // that may find the edge.
      for (int k = 0; k < 8 && !at_far && far > 0.9f && !(inland & is_inland); ++k) {
        const eng::vec2 o = round[std::size_t(k)];
        at_far = !solid(a.floor_at(next.x + o.x * far, next.y + o.y * far));
      }
    } else {
      for (int k = 0; k < 8 && !at_near && !(inland & is_inland); ++k) {
        const eng::vec2 o = round[std::size_t(k)];
        at_near = !solid(a.floor_at(next.x + o.x * near, next.y + o.y * near));
        at_far = at_far || !solid(a.floor_at(next.x + o.x * far, next.y + o.y * far));
      }
    }
    if (at_near) {
      charges.push_back({cost_edge_near * dt, t, false, false});
    } else if (at_far) {
      charges.push_back({cost_edge * dt, t, false, false});
    }
  } else {
    const float y_before = y;
    vy -= gravity * dt;
    y += vy * dt;
    if (solid(nc) && y <= nc->top) {
      if (y_before >= nc->top - 0.1f) {
        y = nc->top;
        vy = 0;
        grounded = true;
      } else {
        // Below the surface beside it: the hero meets the side of the floor and drops on down.
        u = eng::vec2(0);
        next = pos;
      }
    }
  }
  pos = next;
  // Keep to the route: it knows the way through what lies beyond the horizon.
  if (grounded) charges.push_back({cost_route * std::fabs(pos.x - a.route_x(pos.y, pos.x)) * dt, t, false, false});
  if (shown && i % 4 == 0)
    std::printf("   t %.2f pos %.2f %.2f y %.2f u %.2f %.2f head %.1f gr %d cost %.0f\n", t, pos.x, pos.y, y, u.x, u.y,
                heading, grounded, spent(*shown));
  if (y < s.y - fall_limit) {
    charges.push_back({cost_fall + std::max(0.0f, horizon - t) * cost_fall_per_second, t, false, false});
    ended = true;
    return;
  }
  const int at = i++;

  // Pieces: a bump costs and pushes the hero away (the fall that may follow still counts); a boost
  // smashes blocks and red blocks instead.
  if (at >= steps) return;
  const float radius = turning ? spin_radius : hero_radius;
  const eng::vec2 fwd = facing(), side(fwd.y, -fwd.x);
  // The pieces within reach along the course, from the step's list sorted by z, taken in the order
  // they were seen (a bump changes the speed the next one meets).
  const std::vector<predicted_piece>& step_pieces = a.ahead_[std::size_t(at)];
  const float within = a.ahead_reach_[std::size_t(at)];
  std::vector<const predicted_piece*>& near = a.near_;
  near.clear();
  for (auto it = std::lower_bound(step_pieces.begin(), step_pieces.end(), pos.y - within,
                                  [](const predicted_piece&q, float z) { return q.centre.y < z; });
       it != step_pieces.end() && it->centre.y <= pos.y + within; ++it)
    if (std::fabs(it->centre.y - pos.y) <= it->half_u + it->half_v + spin_radius + red_margin) near.push_back(&*it);
  if (near.size() > 1)
    std::sort(near.begin(), near.end(),
              [](const predicted_piece* p, const predicted_piece* q) { return p->id < q->id; });
  for (const predicted_piece* qp : near) {
    const predicted_piece& q = *qp;
    if (q.top < y + 0.05f || q.bottom > y + hero_height) continue;
    const float margin = q.kind == piece_kind::red ? red_margin : piece_margin;
    const eng::vec2 d = pos - q.centre;
    const float du = std::clamp(glm::dot(d, q.axis_u), -q.half_u, q.half_u);
    const float dv = std::clamp(glm::dot(d, q.axis_v), -q.half_v, q.half_v);
    const eng::vec2 nearest = q.centre + q.axis_u * du + q.axis_v * dv;
    const float gap = glm::length(pos - nearest);
    if (turning) {
      // Spinning, the hero sweeps the circle of its corners.
      if (gap >= radius + margin) continue;
    } else if (!boxes_overlap(pos, fwd, side, hero_half_length + margin, hero_half_width + margin, q)) {
      continue;
    }
    if (std::find(touched.begin(), touched.end(), q.id) != touched.end()) continue;
    touched.push_back(q.id);
    if (q.kind != piece_kind::wall && boost_left > 0) {
      boost_left = std::min(boost_left + 0.3f * m.boost_time, m.boost_time);
      continue;
    }
    // A bump further ahead is less certain and leaves time to plan again.
    const float later = 1.2f - 0.6f * std::min(t / horizon, 1.0f);
    charges.push_back({later * (q.kind == piece_kind::red    ? cost_red
                                : q.kind == piece_kind::wall ? cost_wall
                                                             : cost_block * a.block_cost_scale_),
                       t, false, false});
    const eng::vec2 away = gap > 1e-4f ? (pos - nearest) / gap : -glm::normalize(u + eng::vec2(0, 1e-3f));
    const float into = glm::dot(u, away);
    if (into < 0) u -= away * into;
    u = u * 0.6f + away * m.bump;
  }
}

void autopilot::rollouts(const start_state& s, const std::vector<rollout_ask>& asks, std::vector<float>& costs,
                         const std::vector<int>& like, const std::vector<float>& keep,
                         const std::vector<int>& from) const {
  const drive_model& m = model_;
  std::vector<rollout_times> times(asks.size());
  for (std::size_t k = 0; k < asks.size(); ++k) {
    rollout_times& w = times[k];
    w.yaw1 = asks[k].yaw1;
    w.yaw2 = asks[k].yaw2;
    w.turn1 = right_turn(s.yaw, w.yaw1);
    w.turn2 = right_turn(w.yaw1, w.yaw2);
    // A press that is to turn waits for its lag; straight on needs no press.
    w.t0 = w.turn1 > 0 ? lag_ : 0;
    w.t1 = w.t0 + w.turn1 / m.turn_rate;
    w.t2 = w.t1 + asks[k].hold;
    w.t3 = w.t2 + w.turn2 / m.turn_rate;
  }
  costs.assign(asks.size(), 0);
  const rollout_times* shown = tracing_ && asks.size() == 1 ? &times[0] : nullptr;
  // The rollouts go together while they drive alike; at a step where some drive otherwise, those go
  // on from a copy of the state reached so far.
  struct party {
    roller r;
    std::vector<std::size_t> members;
  };
  // Parties in use and free, kept from plan to plan so that their lists keep their room.
  static thread_local std::vector<party> pool;
  static thread_local std::vector<std::size_t> spare, todo;
  static thread_local std::vector<std::size_t> same, other;
  spare.clear();
  for (std::size_t k = 0; k < pool.size(); ++k) spare.push_back(k);
  auto take = [&] {
    if (spare.empty()) {
      pool.emplace_back();
      return pool.size() - 1;
    }
    const std::size_t k = spare.back();
    spare.pop_back();
    return k;
  };
  // Where the last call's rollouts ended, and the states it kept, for the asks that drive as one of
  // them did; this call's, for the next.
  static thread_local std::vector<roller> ends, last_ends, kept, last_kept;
  // (They only grow, so that the states' lists keep their room.)
  static thread_local std::size_t kept_count = 0, last_kept_count = 0;
  last_ends.swap(ends);
  if (ends.size() < asks.size()) ends.resize(asks.size());
  last_kept.swap(kept);
  last_kept_count = kept_count;
  kept_count = asks.size() * keep.size();
  if (kept.size() < kept_count) kept.resize(kept_count);
  // Whether each state is kept yet.
  static thread_local std::vector<std::uint8_t> kept_yet;
  kept_yet.assign(kept_count, 0);
  // The states to keep at each step: the first once its hold has ended.
  static thread_local std::vector<std::vector<std::uint32_t>> keep_at;
  keep_at.resize(std::size_t(steps + roller::extra + 1));
  for (std::vector<std::uint32_t>& a : keep_at) a.clear();
  for (std::size_t k = 0; k < asks.size(); ++k)
    for (std::size_t h = 0; h < keep.size(); ++h) {
      const float end = times[k].t1 + keep[h];
      int i = 0;
      while (float(i) * dt < end && i < steps + roller::extra) ++i;
      keep_at[std::size_t(i)].push_back(std::uint32_t(k * keep.size() + h));
    }
  // The party each ask is in.
  static thread_local std::vector<std::size_t> party_of_ask;
  party_of_ask.assign(asks.size(), SIZE_MAX);
  // The asks that go on from a kept state, one party for each state; the others from the start.
  todo.clear();
  static thread_local std::vector<std::size_t> party_of;  // by kept state, and last for the start
  party_of.assign(last_kept_count + 1, SIZE_MAX);
  for (std::size_t k = 0; k < asks.size(); ++k) {
    if (k < like.size() && like[k] >= 0) {
      costs[k] = last_ends[std::size_t(like[k])].cost(times[k], s);
      continue;
    }
    const int f = k < from.size() ? from[k] : -1;
    std::size_t& p = party_of[f >= 0 ? std::size_t(f) : last_kept_count];
    if (p == SIZE_MAX) {
      p = take();
      if (f >= 0) {
        pool[p].r = last_kept[std::size_t(f)];
      } else {
        pool[p].r.start(s);
      }
      pool[p].members.clear();
      todo.push_back(p);
    }
    pool[p].members.push_back(k);
    party_of_ask[k] = p;
  }
  while (!todo.empty()) {
    const std::size_t k = todo.back();
    todo.pop_back();
    while (pool[k].r.more()) {
      const std::vector<std::size_t>& members = pool[k].members;
      const int i = pool[k].r.i;
      for (std::uint32_t e : keep_at[std::size_t(i)])
        if (party_of_ask[e / keep.size()] == k && !kept_yet[e]) {
          kept[e] = pool[k].r;
          kept_yet[e] = 1;
        }
      float heading = 0, h = 0;
      bool turning = false, t = false;
      roller::phase(times[members[0]], s, m.turn_rate, i, heading, turning);
      std::size_t n = 1;
      for (; n < members.size(); ++n) {
        roller::phase(times[members[n]], s, m.turn_rate, i, h, t);
        if (h != heading || t != turning) break;
      }
      if (n < members.size()) {
        same.assign(members.begin(), members.begin() + std::ptrdiff_t(n));
        other.assign(1, members[n]);
        for (++n; n < members.size(); ++n) {
          roller::phase(times[members[n]], s, m.turn_rate, i, h, t);
          (h == heading && t == turning ? same : other).push_back(members[n]);
        }
        const std::size_t c = take();  // may move the pool
        for (std::size_t a : other) party_of_ask[a] = c;
        pool[c].r = pool[k].r;
        pool[c].members.swap(other);
        todo.push_back(c);
        pool[k].members.swap(same);
      }
      pool[k].r.step(*this, s, heading, turning, shown);
    }
    for (std::size_t n : pool[k].members) {
      costs[n] = pool[k].r.cost(times[n], s);
      if (times[n].turn2 == 0) ends[n] = pool[k].r;  // only those with no second turn can be like others
      // Ended before a hold did: that state is where it ended.
      for (std::size_t e = n * keep.size(); e < (n + 1) * keep.size(); ++e)
        if (!kept_yet[e]) {
          kept[e] = pool[k].r;
          kept_yet[e] = 1;
        }
    }
    spare.push_back(k);
  }
}

float autopilot::rollout(const start_state& s, float yaw1, float hold, float yaw2) const {
  std::vector<float> cost;
  rollouts(s, {{yaw1, hold, yaw2}}, cost);
  return cost[0];
}
