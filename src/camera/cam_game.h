#pragma once
// The game camera rig: the root follows the hero at a fixed world offset; `tr_dir` (the pivot) aims
// the view and `tr_dist` below it sets the camera's distance. After a game over the root turns
// slowly; after a clear the pivot tilts down, the root spins and the distance breathes.
#include <span>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

enum class en_state { basic = 0, gameOver = 1, clear = 2 };
inline std::span<const char* const> enum_names(en_state) {
  static const char* n[] = {"basic", "gameOver", "clear"};
  return n;
}

class cam_game : public eng::component {
 public:
  static cam_game* instance;      // the one rig
  eng::ref<eng::object> target;   // the object followed (scene data)
  eng::ref<eng::object> tr_dir;   // pivot of the rig (scene data)
  eng::ref<eng::object> tr_dist;  // its local z is the camera distance (scene data, below tr_dir)
  eng::vec3 rpos{0};              // root position minus target position, world units
  eng::vec3 srot{0};              // the root's world orientation at start, Euler degrees
  eng::vec3 dir_srot{0};          // tr_dir's local orientation at start, Euler degrees
  eng::vec3 dist_spos{0};         // tr_dist's local position at start
  en_state _st_state = en_state::basic;

  en_state st_state() const { return _st_state; }
  // Changes the framing; setting the current state again does nothing.
  virtual void set_st_state(en_state v);
  // Back to the basic framing and the rig's start orientation.
  virtual void reset();

  void on_create() override;
  void on_start() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
