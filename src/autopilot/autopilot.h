#pragma once
// The autopilot: drives the hero with the one press a player has. It decides press and release from
// what a player sees, the hero's pose and motion and the course ahead, and presses by feeding the
// input a touch at the open stage, exactly as a finger would.
//
// Sight (autopilot_sight.cpp): rays cast down onto the course ahead find the floor (its height, and
// whether it is a boost or a jump pad) and the pieces standing on it; pieces once seen are followed
// as the eye follows them (their place, size and motion), until they fall behind.
// Plan (autopilot_plan.cpp): a few times a second it tries every heading it can reach with right
// turns (multiples of the turn per step), each held for a while and followed by a second heading,
// rolls each out with a point model of the hero's drive, friction, speed cap, falls and jump-pad
// throws, and scores the rollouts: falling off the course is worst, then red blocks (which may
// launch the hero), then walls and blocks (bumps), and progress along the course is the reward.
// Rollouts that drive alike for their first steps share them, and the second headings go on from the
// first stage's states, so that each step is worked out once; the choice is the same as if every
// rollout were driven on its own. Each frame's rays go through one ray batch.
// Control (autopilot.cpp): it presses to turn toward the chosen heading and releases once the hero
// faces it. A hero that stops getting anywhere while the drive is on (held against a piece) is
// noticed, and the autopilot turns away from what holds it and tries again.
//
// The autopilot is not part of the shipped scene: a run that asks for it (`--autopilot`, or a script
// that reaches `@autopilot`) attaches it to the hero with attach().
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/raycast.h"

class autopilot : public eng::component {
 public:
  // Puts a finger down (or lifts it) on the open stage, below the middle of the screen, where no
  // control sits: how the autopilot and the model player press.
  static void touch_open_stage(bool down);
  static autopilot* instance;
  // The autopilot on the hero of the running scene, attached there first if need be; null when the
  // scene has no hero.
  static autopilot* attach();

  // --- settings (a script may set them; each is clamped to its range where it is read) ---
  bool on = false;             // drives while set
  float look_ahead = 28;       // units of course scanned ahead of the hero, 4..60
  float plan_interval = 0.1f;  // seconds between plans while not turning, 0..2
  int rays_per_frame = 96;     // budget of the rolling scan for pieces, 0..1024
  bool trace = false;          // prints each plan and its rollout on standard output (development aid)

  static constexpr float look_ahead_min = 4, look_ahead_max = 60;
  static constexpr float plan_interval_max = 2;
  static constexpr int rays_per_frame_max = 1024;

  // --- what it decided (read-only to scripts) ---
  bool pressing = false;  // the press is down
  float target_yaw = 0;   // degrees, the heading being turned to
  float plan_cost = 0;    // cost of the chosen plan
  int plans = 0;          // plans made
  int presses = 0;        // presses made
  int escapes = 0;        // turns away from a piece that held the hero in place
  double frame_ms = 0;    // processor time of its own work in the last frame, milliseconds

  // --- eyes and judgement lent to another driver (the model player) ---
  // While lent, the autopilot neither drives nor forgets what it saw: the other driver calls these.
  bool lent = false;
  // Whether the hero is in play and can be driven.
  bool can_drive() const;
  // One frame of sight: call every frame while the hero can be driven.
  void see();
  // Plans now and says how many degrees of right turn to make (0: straight on is best), for a press
  // that lands `lag` seconds from now (the plans drive straight on until then). A hero held in place
  // is noticed here too and gets a turn away.
  float suggest_turn(float lag = 0);
  // Degrees the hero turns per second while the press is held.
  static float turn_rate();

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

  // --- sight ---
  enum class ground : std::uint8_t { unknown, none, floor, boost, jump };
  struct cell {
    ground kind = ground::unknown;
    float top = 0;  // height of the floor's surface
  };
  static constexpr int columns = 30;        // across the course
  static constexpr float cell_size = 0.5f;  // units
  static constexpr float x_min = -7.5f;     // left edge of the scanned strip
  using row = std::array<cell, columns>;

  // One coordinate of a piece that goes to and fro (a slider's x, a sinking gate's height): from the
  // turns it has been seen to make it learns the ends and how long a leg takes, and predicts the
  // value ahead as an eased swing between the ends.
  struct swing {
    float value = 0, rate = 0;  // now, and units per second
    float low = 0, high = 0;    // the ends seen
    double turned = -1;         // game time of the last turn (-1: none seen)
    float turn_value = 0;       // value at that turn
    float leg = 0;              // seconds between the last two turns (0: unknown)
    bool seen = false;
    void update(float v, double now, float dt);
    float predict(float t, double now) const;
  };
  enum class piece_kind : std::uint8_t { block, red, wall };
  struct piece {
    eng::ref<eng::object> obj;
    piece_kind kind = piece_kind::block;
    eng::vec2 centre{0};     // x, z of the footprint's centre
    eng::vec2 axis_u{1, 0};  // unit axis of the footprint and its half length
    eng::vec2 axis_v{0, 1};
    float half_u = 0.5f, half_v = 0.5f;
    float bottom = 0, top = 1;  // vertical extent
    eng::vec2 velocity{0};      // x, z units per second, from the last frames
    float spin = 0;             // yaw rate, radians per second
    float rise = 0;             // vertical speed of the top
    double seen = 0;            // game time of the last look
    bool fresh = true;          // no velocity yet
    // The range it has been seen to move in: moving pieces of the course go to and fro.
    eng::vec2 low{0}, high{0};
    float top_low = 0, top_high = 0;
    swing sx, sz, stop;    // x, z of the centre and the top, as swings
    bool rolling = false;  // a loose body (a ball): it rolls on and bounces rather than going to and fro
    float bottom_low = 0;  // the lowest its bottom has been seen
  };

  // A piece as predicted at one step of the rollouts.
  struct predicted_piece {
    eng::vec2 centre, axis_u, axis_v;
    float half_u, half_v, bottom, top;
    piece_kind kind;
    int id;  // index in pieces_
  };
  // The floor cell at a world point, or null when it is outside the scanned strip.
  const cell* floor_at(float x, float z) const {
    const float fc = (x - x_min) * (1 / cell_size);
    if (!(fc >= 0 && fc < float(columns)) || !(std::fabs(z) < 1e8f)) return nullptr;
    const int r = row_index(z);
    if (r < floor_low_ || r >= next_floor_row_) return nullptr;
    const std::size_t slot = std::size_t(r) & (floor_slots - 1);
    if (floor_id_[slot] != r) return nullptr;
    return &floor_[slot][std::size_t(fc)];
  }
  static int row_index(float z) { return floor_int(z * (1 / cell_size)); }
  // floor(v) as an int, for |v| < 2^31.
  static int floor_int(float v) {
    const int i = int(v);
    return i - int(v < float(i));
  }
  // The columns of row r with floor under them (bit c for column c); none for a row not seen.
  std::uint32_t solid_row(int r) const {
    if (r < floor_low_ || r >= next_floor_row_) return 0;
    const std::size_t slot = std::size_t(r) & (floor_slots - 1);
    return floor_id_[slot] == r ? solid_bits_[slot] : 0;
  }
  const std::vector<piece>& pieces() const { return pieces_; }

 private:
  // sight
  void look();
  // What this frame's rays can meet, gathered once for them all.
  eng::physics::ray_batch sight_;
  void scan_floor_row(int r);
  void scan_pieces();
  int piece_rows() const;  // rows of the rolling scan, from just behind the hero
  void follow_pieces();
  void add_piece(eng::object* o);
  // The rows of cells seen, by row index (z / cell_size), in a ring of slots: row r lives in slot
  // r mod floor_slots while it is between floor_low_ and next_floor_row_.
  static constexpr std::size_t floor_slots = 256;  // more than the rows from behind the hero to the farthest look
  std::array<row, floor_slots> floor_{};
  std::array<int, floor_slots> floor_id_{};
  std::array<std::uint32_t, floor_slots> solid_bits_{};  // columns of each row with floor under them
  // Whether a piece at cell (r, c) could meet the hero: the row is not seen yet, or floor is near.
  bool near_floor(int r, int c) const;
  int floor_low_ = 0;       // rows below this are forgotten
  int next_floor_row_ = 0;  // first row not scanned yet
  bool started_ = false;
  // The settings as used this frame, each within its range.
  float look_ = 28;
  void read_settings();
  std::uint8_t bad_settings_ = 0;  // settings already reported out of range (one log line each)
  std::vector<piece> pieces_;
  int scan_cursor_ = 0;  // rolling scan position
  float hero_y_ = 0;

  // plan
  struct drive_model {
    float drive = 0;       // acceleration of the full drive, units per second squared
    float friction = 0;    // deceleration while sliding on the floor, units per second squared
    float drag = 0;        // linear drag, per second
    float jump_up = 0;     // vertical speed a jump pad gives, units per second
    float jump_fwd = 0;    // speed a jump pad adds along the heading
    float turn_rate = 0;   // degrees per second while pressing
    float boost_time = 0;  // seconds of a boost
    float bump = 0;        // speed a block's push gives per unit of distance, units per second
  };
  struct start_state {
    eng::vec2 pos{0}, vel{0};
    float y = 0, vy = 0, yaw = 0;
    bool grounded = true;
    float since_jump = 10, boost_left = 0;
  };

  struct choice {
    float yaw1 = 0, hold = 0, yaw2 = 0;
    float cost = 0;
  };
  // The best plan; escaping (the hero is held in place), one that turns away from the present heading.
  // lag: seconds before the press lands, driven straight on.
  choice plan(bool escaping = false, float lag = 0);
  // A rollout to make: the first heading, held `hold` seconds once reached, then the second.
  struct rollout_ask {
    float yaw1 = 0, hold = 0, yaw2 = 0;
  };
  // The cost of each rollout asked for, into costs in the same order. Rollouts that drive alike for
  // their first steps (the same heading, turning or not) share those steps: each is worked out once.
  // like[k] >= 0: ask k drives exactly as ask like[k] of the last call did (the same first heading,
  // and neither turns a second time), and its cost is reckoned from where that one ended.
  // keep: holds (seconds once the first heading is reached) at whose end each ask's state is kept, ask
  // k's for hold h as number k * keep.size() + h. from[k] >= 0: ask k drives as the last call's ask
  // did until that call's state number from[k] (the same first heading, held at least that long), and
  // goes on from there.
  void rollouts(const start_state& s, const std::vector<rollout_ask>& asks, std::vector<float>& costs,
                const std::vector<int>& like = {}, const std::vector<float>& keep = {},
                const std::vector<int>& from = {}) const;
  float rollout(const start_state& s, float yaw1, float hold, float yaw2) const;
  struct roller;  // one rollout's state between its steps

  // Inland cells: every cell within inland_reach cells of them is solid floor, so no point within
  // 1.2 units of a point in them is off the course (the rollouts' edge test needs no look there).
  // Cells close inland have solid floor within two cells all round: no point within 0.9 units of a
  // point in them is off the course.
  static constexpr int inland_reach = 3;
  static constexpr std::uint8_t is_inland = 1, is_close_inland = 2;
  void mark_inland(const start_state& s);
  // is_inland and is_close_inland of the cell at p.
  std::uint8_t inland_at(eng::vec2 p) const {
    const float fc = (p.x - x_min) * (1 / cell_size);
    if (!(fc >= 0 && fc < float(columns)) || !(std::fabs(p.y) < 1e8f)) return 0;
    const int r = row_index(p.y) - inland_first_;
    return r >= 0 && r < inland_rows_ ? inland_[std::size_t(r) * columns + std::size_t(fc)] : 0;
  }
  int inland_first_ = 0, inland_rows_ = 0;
  std::vector<std::uint8_t> inland_;
  std::vector<std::uint64_t> inland_across_, close_across_;

  // route (autopilot_route.cpp): the best corridor through the course seen ahead, as an x for each
  // row, found backwards from the far end over a grid of what each cell costs to drive through.
  void route(const start_state& s);
  std::vector<float> route_top_, route_best_;
  std::vector<int> route_next_;
  std::vector<std::uint64_t> route_ground_;  // which cells of each row can be driven on, as bits
  // The route's x at a world z (the hero's own x where it has no route).
  float route_x(float z, float fallback) const;
  int route_first_ = 0;           // row of route_[0]
  std::vector<float> route_;      // x of the route, row by row
  std::vector<float> cost_grid_;  // what each cell of the route grid costs
  drive_model model_;
  float lag_ = 0;  // seconds the plan being made waits before its press lands
  // Patience: a hero that has got no farther along the course for a while would rather push through
  // a plain block than keep circling while it waits for a way round.
  float best_z_ = 0;            // farthest z reached
  double best_z_time_ = -1;     // game time it was reached (-1: not driving)
  float block_cost_scale_ = 1;  // of the cost of a plain block's bump in the plan being made
  mutable bool tracing_ = false;
  std::vector<std::vector<predicted_piece>> ahead_;   // pieces predicted at each rollout step, by z
  std::vector<float> ahead_reach_;                    // the farthest reach along z of a piece of each step
  mutable std::vector<const predicted_piece*> near_;  // a rollout step's pieces within reach
  double next_plan_ = 0;
  double press_until_ = 0;  // a turn is given up at this game time
  float turn_wanted_ = 0;   // degrees of right turn the press is for
  float turned_ = 0;        // degrees turned since the press went down
  float last_yaw_ = 0;
  double last_jump_ = -10;  // game time the hero was last seen thrown by a jump pad
  bool boosting_ = false;
  float boost_left_ = 0;

  // control
  void drive();
  void press(bool down);
  float yaw() const;

  // pinned: the hero stays within a small circle for a while with the drive on
  bool pinned(double now);
  void escape(double now);
  eng::vec2 pin_centre_{0};
  double pin_since_ = -1;    // game time the hero entered the circle (-1: not watching)
  double escape_until_ = 0;  // the plan is left alone until then
  float plan_interval_ = 0.1f;
  int rays_ = 96;
};
