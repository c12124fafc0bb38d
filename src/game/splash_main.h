#pragma once
// The splash: plays the splash clip and, once it has ended, loads the scene "game". A clip that stops
// a little short of its stated length still counts as ended; a fallback loads "game" again 1.4 s
// later if the splash scene is somehow still there.
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/video_player.h"

class splash_main : public eng::component {
 public:
  std::string clip_android;        // asset path of the splash clip
  eng::ref<eng::video_player> vp;  // the player that shows it
  eng::ref<eng::object> splash1;   // hidden at start
  bool bl_flag = false;            // the end of the clip has been handled
  double prevTime = 0;             // playback time noted at the start of this frame's check, seconds

  // The end tolerances, 32-bit floats widened: 0.10000000149011612 and 0.30000001192092896 s.
  static constexpr double k_end_tolerance = double(0.1f);
  static constexpr double k_stall_tolerance = double(0.3f);
  static constexpr double k_fallback_seconds = 1.4;

  void on_create() override;
  void on_start() override;
  void on_frame() override;
  void visit(eng::field_visitor& v) override;
};
