#pragma once
// Every clip the game plays, by file name (without ".wav").
#include <span>

#include "tools/soundgen/synth.h"

namespace soundgen {

struct clip {
  const char* name;  // file name without the extension: "hit1" -> sounds/hit1.wav
  buffer (*make)();
};

// The effect clips, the steering loop and the music loop.
std::span<const clip> all_clips();

// The music loop (music.cpp).
buffer make_music();

}  // namespace soundgen
