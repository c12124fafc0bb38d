/*
 * Samples the hero after each frame and works out from the samples how fast it went after its
 * bumps. A component on the hero's object gathers contact tags, after_frame turns the new ones
 * into timed bumps beside a speed sample, and bumps() fills in the top speeds only when asked. The
 * end-state hash is separate: it reads the live scene, hero and game, so it must be taken while
 * they still stand.
 */
#include "app/attempt_watch.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/state_hash.h"
#include "engine/physics/rigid_body.h"
#include "src/game/game.h"
#include "src/hero/hero.h"

// Notes the hero's new contacts with the pieces that bump it.
struct bump_log : eng::component {
  std::vector<std::string> with;  // tags, in the order met
  void on_collision(const eng::collision& c) override {
    if (!c.other) return;
    for (const char* tag : {"block", "blockRed", "wall"})
      if (c.other->compare_tag(tag)) with.push_back(tag);
  }
};

void attempt_watch::after_frame(eng::runtime& rt) {
  hero* h = hero::instance;
  if (!h || !h->rigid) return;
  bump_log* log = h->owner()->get_component<bump_log>();
  if (!log) log = h->owner()->add_component<bump_log>();
  // A hero with another log starts again at its first tag; the bumps already noted stay.
  if (log != log_) {
    log_ = log;
    told_ = 0;
  }
  const double now = rt.time().time;
  const double speed = glm::length(h->rigid->velocity());
  // Contacts met in one frame share its time and speed. With told_ at 2 and four tags, entries 2
  // and 3 are added.
  for (; told_ < int(log->with.size()); ++told_) bumps_.push_back({now, log->with[std::size_t(told_)], speed});
  speeds_.push_back({now, speed});
  // The home run ends the attempt 1.5 s after its red bump.
  const game* g = game::instance;
  // The margin around 1.5 s allows for frame steps: a red bump at 10.0 with the end seen at 11.52
  // sets flight_ to 10.0, and the search stops.
  if (flight_ < 0 && g && g->st_play() == en_play::over)
    for (const bump& b : bumps_)
      if (b.with == "blockRed" && now - b.at > 1.4 && now - b.at < 1.6) {
        flight_ = b.at;
        break;
      }
}

std::vector<attempt_watch::bump> attempt_watch::bumps() const {
  std::vector<bump> out = bumps_;
  std::size_t first = 0;  // first frame not before the bump
  for (bump& b : out) {
    b.home_run = flight_ >= 0 && b.at >= flight_;
    // Speeds of the home run's flight belong to it alone.
    const double end = !b.home_run && flight_ >= 0 ? std::min(b.at + 1, flight_) : b.at + 1;
    while (first < speeds_.size() && speeds_[first].first < b.at) ++first;
    // Windows of close bumps overlap, so each scan starts at its own bump's frame. With the flight
    // at 10.0, a bump at 9.5 is scanned to 10.0, not 10.5. Equal speeds keep the earlier frame.
    for (std::size_t i = first; i < speeds_.size() && speeds_[i].first <= end; ++i)
      if (speeds_[i].second > b.top) {
        b.top = speeds_[i].second;
        b.top_at = speeds_[i].first;
      }
  }
  return out;
}

std::optional<attempt_watch::bump> attempt_watch::fastest(bool home_runs) const {
  std::optional<bump> best;
  for (const bump& b : bumps())
    if (b.home_run == home_runs && (!best || b.top > best->top)) best = b;
  return best;
}

void attempt_watch::add_end_state(eng::state_hash& s, eng::runtime& rt) {
  std::vector<eng::rigid_body*> bodies;
  rt.scene_root().get_components_in_children(bodies, false);
  // The order of the values is part of the hash. A missing hero or game adds nothing.
  s.add(bodies.size());
  for (const eng::rigid_body* b : bodies) {
    s.add(b->position());
    s.add(b->rotation());
    s.add(b->velocity());
    s.add(b->angular_velocity());
  }
  if (const hero* h = hero::instance) {
    s.add(h->gameOverY);
    s.add(h->_boostTimer);
  }
  if (const game* g = game::instance) {
    s.add(int(g->st_game()));
    s.add(int(g->st_play()));
    s.add(g->timeScore);
  }
  s.add(rt.time().physics_steps);
}

std::uint64_t attempt_watch::end_state(eng::runtime& rt) {
  eng::state_hash s;
  add_end_state(s, rt);
  return s.h;
}

std::string attempt_watch::end_state_hex(eng::runtime& rt) {
  // Sixteen digits and the terminating null.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(end_state(rt)));
  return text;
}
