#pragma once
// What the renderer draws: every active camera, light, mesh renderer and particle system of the
// current runtime. Components add themselves when enabled and leave when disabled, so a frame walks
// only what is live; headless runs pay for a list insertion per component and nothing per frame.
#include <cstdint>
#include <vector>

namespace eng {

class camera;
class light;
class mesh_renderer;
class particle_system;
class overlay_list;
class render_world;

// Draws 2D content over the 3D frame (the UI registers one).
class overlay_painter {
 public:
  virtual ~overlay_painter() = default;
  // Adds this frame's quads, in screen pixels of a width x height screen, origin top left.
  virtual void paint(overlay_list& out, int width, int height) = 0;
};

// A component's place in one of the render world's lists; copies start unlisted.
struct render_slot {
  render_world* world = nullptr;  // the world the component is listed in
  int index = -1;
  render_slot() = default;
  render_slot(const render_slot&) {}
  render_slot& operator=(const render_slot&) { return *this; }
};

class render_world {
 public:
  const std::vector<camera*>& cameras() const { return cameras_; }
  const std::vector<light*>& lights() const { return lights_; }
  const std::vector<mesh_renderer*>& meshes() const { return meshes_; }
  const std::vector<particle_system*>& particle_systems() const { return particles_; }
  const std::vector<overlay_painter*>& painters() const { return painters_; }

  void add(camera* c, render_slot& s) { add_to(cameras_, c, s); }
  void remove(camera* c, render_slot& s) { remove_from(cameras_, c, s); }
  void add(light* l, render_slot& s) { add_to(lights_, l, s); }
  void remove(light* l, render_slot& s) { remove_from(lights_, l, s); }
  void add(mesh_renderer* m, render_slot& s) { add_to(meshes_, m, s); }
  void remove(mesh_renderer* m, render_slot& s) { remove_from(meshes_, m, s); }
  void add(particle_system* p, render_slot& s) { add_to(particles_, p, s); }
  void remove(particle_system* p, render_slot& s) { remove_from(particles_, p, s); }
  void add_painter(overlay_painter* p);
  void remove_painter(overlay_painter* p);

  // Bumped by every addition and removal (a cheap "did anything change" test).
  std::uint64_t version() const { return version_; }

  // The render world of the current runtime (made on first use).
  static render_world& get();
  // The render world of the current runtime if one was made, else null.
  static render_world* find();

 private:
  static render_slot& slot_of(camera* c);
  static render_slot& slot_of(light* l);
  static render_slot& slot_of(mesh_renderer* m);
  static render_slot& slot_of(particle_system* p);
  template <class T>
  void add_to(std::vector<T*>& v, T* x, render_slot& s) {
    if (s.index >= 0) return;
    s.world = this;
    s.index = int(v.size());
    v.push_back(x);
    ++version_;
  }
  template <class T>
  void remove_from(std::vector<T*>& v, T* x, render_slot& s);

  std::vector<camera*> cameras_;
  std::vector<light*> lights_;
  std::vector<mesh_renderer*> meshes_;
  std::vector<particle_system*> particles_;
  std::vector<overlay_painter*> painters_;
  std::uint64_t version_ = 0;
};

}  // namespace eng
