#pragma once
// CPU particles drawn as camera-facing round billboards. While playing, the system emits `rate`
// particles per second from its object (inside a sphere of `radius`, moving along the object's +z
// within a cone of `spread` degrees); each lives `start_lifetime` seconds as it was when the particle
// was born, grows from `start_size` to `end_size` and fades from `start_color` to `end_color`.
// Particles move in the game's scaled time.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/render_world.h"

namespace eng {

// Where particles live once born: in the world (they stay behind a moving emitter) or in the
// emitter's own space (they move with it).
enum class particle_space { local, world };
inline std::span<const char* const> enum_names(particle_space) {
  static const char* n[] = {"local", "world"};
  return n;
}

struct particle {
  vec3 position{0};    // world or local units, after `simulation_space`
  vec3 velocity{0};    // units per second, same space
  float age = 0;       // seconds since birth
  float lifetime = 1;  // seconds it lives
};

class particle_system : public component {
 public:
  bool play_on_awake = true;  // starts playing each time it is enabled
  bool looping = true;        // keeps emitting after `duration`
  float duration = 5;         // seconds of emission when not looping
  float rate = 10;            // particles per second while playing
  float start_lifetime = 1;   // seconds a new particle lives
  float start_speed = 2;      // units per second at birth
  float start_size = 0.5f;    // width at birth, units
  float end_size = 0.5f;      // width at the end of life, units
  eng::color start_color{1, 1, 1, 1};
  eng::color end_color{1, 1, 1, 0};
  float gravity = 0;  // multiple of 9.81 units per second squared down the world's -y
  float spread = 15;  // half-angle of the emission cone around +z, degrees
  float radius = 0;   // birth places fill a sphere of this radius, units
  particle_space simulation_space = particle_space::world;
  int max_particles = 500;  // births beyond this many living particles are dropped
  bool additive = false;    // adds light (sparks, glows) instead of covering what is behind

  particle_system() = default;
  particle_system(const particle_system& o);

  void visit(field_visitor& v) override;
  void on_enable() override;
  void on_disable() override;
  void on_frame() override;

  // Starts emitting at `rate` (restarts the duration).
  void play();
  // Stops emitting; living particles play out.
  void stop();
  // Emits n particles now, playing or not.
  void emit(int n);
  // Removes every living particle.
  void clear() { particles_.clear(); }
  // Moves the living particles of a world-space system by d units (when the world's origin moves).
  void shift(vec3 d) {
    if (simulation_space == particle_space::world)
      for (particle& p : particles_) p.position += d;
  }
  // Advances the particles by dt seconds (each frame does this with the frame time).
  void simulate(float dt);

  bool playing() const { return playing_; }
  const std::vector<particle>& particles() const { return particles_; }
  // Size and colour of a particle at its age.
  float size_of(const particle& p) const;
  eng::color color_of(const particle& p) const;

 private:
  friend class render_world;
  float random01();
  void spawn();

  render_slot slot_;
  std::vector<particle> particles_;
  bool playing_ = false;
  float emit_credit_ = 0;  // fraction of a particle owed by the rate
  float play_time_ = 0;    // seconds since play()
  std::uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace eng
