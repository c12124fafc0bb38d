/*
 * Simulates a particle emitter: births, motion, ageing, and size and colour over a life. Each
 * frame, on_frame() passes the game's time step to simulate(), which moves and retires living
 * particles first and then, while playing, turns the rate into births through emit() and spawn().
 * Stopping lets living particles finish, while disabling drops them at once.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace eng {

BD_REGISTER_COMPONENT(particle_system);

namespace {
constexpr float k_gravity = 9.81f;

color lerp_color(const color& a, const color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

// Copies the settings only: the copy starts with no particles, not playing, and with its own fresh
// render slot instead of the original's registration.
particle_system::particle_system(const particle_system& o)
    : component(o),
      play_on_awake(o.play_on_awake),
      looping(o.looping),
      duration(o.duration),
      rate(o.rate),
      start_lifetime(o.start_lifetime),
      start_speed(o.start_speed),
      start_size(o.start_size),
      end_size(o.end_size),
      start_color(o.start_color),
      end_color(o.end_color),
      gravity(o.gravity),
      spread(o.spread),
      radius(o.radius),
      simulation_space(o.simulation_space),
      max_particles(o.max_particles),
      additive(o.additive) {}

void particle_system::visit(field_visitor& v) {
  v("play_on_awake", play_on_awake);
  v("looping", looping);
  v("duration", duration);
  v("rate", rate);
  v("start_lifetime", start_lifetime);
  v("start_speed", start_speed);
  v("start_size", start_size);
  v("end_size", end_size);
  v("start_color", start_color);
  v("end_color", end_color);
  v("gravity", gravity);
  v("spread", spread);
  v("radius", radius);
  v("simulation_space", simulation_space);
  v("max_particles", max_particles);
  v("additive", additive);
  v.prop("playing", [this] { return playing_; });
  v.prop("particle_count", [this] { return int(particles_.size()); });
  v.op("play", [this] { play(); });
  v.op("stop", [this] { stop(); });
  v.op("emit", [this](int n) { emit(n); });
  v.op("clear", [this] { clear(); });
}

void particle_system::on_enable() {
  render_world::get().add(this, slot_);
  // Each enabling starts the same sequence, so that a pooled effect looks the same every time.
  rng_ = 0x9e3779b9u;
  if (play_on_awake) play();
}

void particle_system::on_disable() {
  if (slot_.world) slot_.world->remove(this, slot_);
  playing_ = false;
  particles_.clear();
}

void particle_system::on_frame() {
  const float dt = runtime::current()->time().delta;
  // A stopped system keeps stepping until its last particle has died.
  if (dt > 0 && (playing_ || !particles_.empty())) simulate(dt);
}

void particle_system::play() {
  playing_ = true;
  play_time_ = 0;
  emit_credit_ = 0;
}

void particle_system::stop() { playing_ = false; }

void particle_system::emit(int n) {
  for (int i = 0; i < n; ++i) spawn();
}

// Returns a value from 0 up to but not including 1. The state must not be 0, since xorshift would
// stay there; a nonzero seed never reaches it.
float particle_system::random01() {
  // xorshift32: cheap, and separate from the game's random source so that effects never change it.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so rounding cannot push the result up to 1.
  return float(rng_ >> 8) / float(1u << 24);
}

void particle_system::spawn() {
  if (int(particles_.size()) >= max_particles || start_lifetime <= 0) return;
  const object* o = owner();
  // A direction inside the cone around +z, uniform over the cap of the sphere.
  const float cos_max = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  // Equal steps in z cover equal areas of a sphere, so an even draw of z gives even directions:
  // spread 0 fixes cz at 1, spread 180 reaches down to -1.
  const float cz = 1 - random01() * (1 - cos_max);
  const float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
  const float a = random01() * 6.2831853f;
  vec3 dir{sz * std::cos(a), sz * std::sin(a), cz};
  vec3 offset{0};
  if (radius > 0) {
    // A point in the ball: a random direction scaled by the cube root of a uniform draw.
    const float u = random01() * 2 - 1, b = random01() * 6.2831853f, r = radius * std::cbrt(random01());
    const float s = std::sqrt(std::max(0.0f, 1 - u * u));
    offset = vec3(s * std::cos(b), s * std::sin(b), u) * r;
  }
  particle p;
  p.lifetime = start_lifetime;
  // Local particles stay in the emitter's axes; world ones take the owner's position and rotation
  // once, at birth.
  if (simulation_space == particle_space::local || !o) {
    p.position = offset;
    p.velocity = dir * start_speed;
  } else {
    const quat q = o->rotation();
    p.position = o->position() + q * offset;
    p.velocity = q * dir * start_speed;
  }
  particles_.push_back(p);
}

void particle_system::simulate(float dt) {
  vec3 g{0, -k_gravity * gravity, 0};
  // Gravity pulls along the world's -y, so for local particles it is turned into the owner's axes.
  if (simulation_space == particle_space::local && owner()) g = glm::inverse(owner()->rotation()) * g;
  for (particle& p : particles_) {
    p.age += dt;
    // Exact under constant gravity, whatever the frame time.
    p.position += p.velocity * dt + g * (0.5f * dt * dt);
    p.velocity += g * dt;
  }
  std::erase_if(particles_, [](const particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  play_time_ += dt;
  if (!looping && play_time_ > duration) {
    playing_ = false;
    return;
  }
  // Carries fractions between frames: at rate 10 and dt 0.016 the credit grows by 0.16, reaches
  // 1.12 on the seventh step, emits one particle and keeps 0.12.
  emit_credit_ += std::max(0.0f, rate) * dt;
  const int n = int(emit_credit_);
  emit_credit_ -= float(n);
  // Births follow the move, so a new particle stays at its birth place with age 0 until the next
  // step.
  emit(n);
}

float particle_system::size_of(const particle& p) const {
  // A lifetime of zero or less counts as the end of life, which avoids dividing by it.
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return start_size + (end_size - start_size) * t;
}

color particle_system::color_of(const particle& p) const {
  const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
  return lerp_color(start_color, end_color, t);
}

}  // namespace eng
