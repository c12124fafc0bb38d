#pragma once
// The clips of the game, painted frame by frame: the splash (the animated title) and the short
// rewarded clip the local advertising service plays.
#include <span>

#include "tools/clipgen/canvas.h"

namespace clipgen {

struct clip {
  const char* name;  // file name without ".mp4"
  int width, height, fps;
  double seconds;
  // Paints the frame at `t` seconds from the start.
  void (*paint)(canvas& c, double t);
};

// Every clip clipgen writes.
std::span<const clip> all_clips();

}  // namespace clipgen
