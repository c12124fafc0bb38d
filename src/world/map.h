#pragma once
// The stage world builder: a start segment, the middle segments picked by the stage number (every other
// one mirrored), a goal segment and a run of pooled clear-zone pieces along +z, with pooled floating
// decorations on both sides. `reset` tears the build down and makes the current stage again; while the
// stage is cleared the clear zone and the decorations keep growing ahead of the hero, and what lies far
// behind it goes back to the pool.
//
// The map object is expected at the world origin, unrotated and unscaled: segment places are world z.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template_ref.h"

class map : public eng::component {
 public:
  static map* instance;  // the single instance, set when it is created

  // --- templates, filled by load ---
  std::vector<std::vector<eng::template_ref>> ar_map;  // segment group g at position g, in index order

  // --- scene data ---
  eng::template_ref startMap;                  // start segment
  eng::template_ref goalMap;                   // goal segment
  eng::template_ref clearMap;                  // clear-zone piece (pooled)
  std::vector<eng::template_ref> pre_deco;     // decoration per chapter 0-4 (pooled)
  std::vector<eng::template_ref> pre_column;   // column per chapter 0-4 (pooled, for column_loader)
  eng::ref<eng::object> box_column;            // parent of the pooled columns
  eng::ref<eng::object> box_target;            // parent of obstacles moved out of their segment
  eng::ref<eng::object> box_deco;              // parent of the pooled decorations and clear-zone pieces
  std::vector<eng::ref<eng::object>> ar_noReset;  // children of the map object that survive reset
  float startZ = 0;                            // z at which the stage progress bar starts

  // --- build state ---
  std::vector<eng::ref<eng::object>> ar_generated;  // start, middle and goal instances, in placement order
  float goalZ = 0;       // z at which the stage progress bar is full
  float tz = 0;          // z of the next piece to place
  float ty = 0;          // y of the next piece; after generate, the level of the clear zone
  int lastDecoN = 0;     // decorations placed since the last reset
  float decoGap = 50;    // z distance between decorations
  float mapGap = 48;     // z length of one segment
  int chapter = 0;       // chapter of the built stage, 0-4

  // Pooled pieces (clear-zone pieces, decorations) whose z lies this many units behind the hero go back
  // to the pool while the stage is cleared; above the camera's far plane plus its distance to the hero.
  float recycleBehind = 400;

  // While cleared the hero drives on for ever; once it is this far along +z, the whole world moves back
  // by whole segment lengths (map pieces, hero, camera rig, bend pivot), so that every position the
  // physics and the renderer see stays near the origin. `originZ` is the distance moved since the last
  // build: what the game computes from positions (placements, the stage bar) is unchanged by it.
  float shiftAfter = 1000;
  double originZ = 0;

  // Fills ar_map from the templates "map/<group>.<index>". Called once, when created.
  void load();
  // Removes the current stage world and builds the current stage again.
  virtual void reset();
  // Builds the stage that game reports as current (capped at 50). Called by reset.
  void generate();
  // The middle segment templates of a stage, from the pick lists or the test-stage rule; a group or a
  // segment that does not exist is left out (one log line).
  std::vector<eng::template_ref> getMapPool(int stage) const;
  // Places one decoration.
  void makeDeco();

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  // Takes one clear-zone piece from the pool at the cursor and moves the cursor on.
  void placeClearPiece();
  // Returns pooled pieces that lie far behind the hero to the pool.
  void recycleBehindHero(float hero_z);
  // Moves the world back along z by dz units (see shiftAfter).
  void shiftOrigin(float dz);
};
