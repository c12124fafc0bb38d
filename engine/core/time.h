#pragma once
// The clock of the frame loop.

namespace eng {

struct time_state {
  double time = 0;               // scaled seconds since the runtime started
  double unscaled_time = 0;      // real seconds since the runtime started
  float delta = 0;               // scaled seconds of this frame (0 while time_scale is 0)
  float unscaled_delta = 0;      // real seconds of this frame
  float fixed_delta = 0.02f;     // seconds of one physics step
  float time_scale = 1;          // 0 stops physics, frame time and scaled waits; 1 is real time
  float max_delta = 1.0f / 3;    // longest frame the loop will simulate, seconds
  int target_frame_rate = 60;    // frames per second the window loop aims for
  long long frame_count = 0;     // frames completed
  long long physics_steps = 0;   // physics steps completed
  bool in_physics_step = false;  // true while the physics hooks run (delta reads fixed_delta there)
};

}  // namespace eng
