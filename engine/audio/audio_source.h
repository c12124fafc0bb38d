#pragma once
// A sound source on a scene object: one clip, its volume and loop, and an output group. Plays go
// through the runtime's audio system; while the source is disabled nothing of it sounds.
#include <string>

#include "engine/core/component.h"

namespace eng {

class audio_source : public component {
 public:
  std::string clip;             // sound asset path below the asset root ("sounds/hit1.wav")
  float volume = 1;             // 0..1; a change reaches sounds already playing
  bool loop = false;            // play() repeats the clip until stop()
  bool play_on_enable = false;  // play() each time the source becomes active
  std::string group;            // output group ("sfx", "music", "ui"); empty: no group volume
  bool mute = false;            // keeps playing, silently

  // (Re)starts the clip with the current loop and volume; ignored while the source is inactive.
  void play();
  // Plays `clip_path` (empty: the source's clip) once at volume × volume_scale, over whatever this
  // source already plays; repeated calls overlap.
  void play_one_shot(const std::string& clip_path = {}, float volume_scale = 1);
  // Stops the clip and every one-shot of this source.
  void stop();
  // Something of this source still sounds (paused output included).
  bool is_playing() const;
  // Sets the volume and applies it to playing sounds at once.
  void set_volume(float v);

  ~audio_source() override;
  void on_enable() override;
  void on_disable() override;
  void visit(field_visitor& v) override;
};

}  // namespace eng
