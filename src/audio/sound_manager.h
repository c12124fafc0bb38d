#pragma once
// The named sound registry: every clip gets its own audio source named after it, so that any part of
// the game plays a sound by name; a second source plays looping music. It keeps ten slots; every
// caller uses slot 0. The sound option pauses the whole audio output.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class audio_source;
}

class sound_manager : public eng::component {
 public:
  static std::array<sound_manager*, 10> instance;  // registry slots (also called ar_instance)

  int n = 0;                          // this manager's slot, 0..9
  std::vector<std::string> ar_sound;  // effect clips (asset paths); a clip's file name is its sound name
  std::string audioGroup = "sfx";     // output group of the effect sources
  std::string bgm;                    // music clip (asset path)
  std::string bgmAudioGroup = "music";  // output group of the music source
  float bgmVolume = 1;                // music volume 0..1
  eng::ref<eng::audio_source> bgm_speaker;                        // the music source
  std::map<std::string, eng::ref<eng::audio_source>> dic_speaker;  // source by sound name
  std::map<std::string, std::string> dic_sound;                    // clip by sound name
  std::vector<std::string> played;    // the latest one-shots asked for (at most 64, newest last)

  // Plays the name's clip once on its source, over whatever that source already plays.
  virtual void playOneShot(const std::string& name);
  void play(const std::string& name);
  void i_play(const std::string& name) { play(name); }
  void playSet(const std::string& name, float volume, bool loop);
  void playVolume(const std::string& name, float volume);
  void playLoop(const std::string& name, bool loop);
  void setVolume(const std::string& name, float volume);
  void stop(const std::string& name);
  // Empty name: restarts the current music clip; else the clip registered under name becomes the music.
  void playBgm(const std::string& name);
  void stopBgm();
  // Flips the sound option and pauses all output exactly when it is off.
  void soundOnOff();

  // The sound option: stored "option_sound" is 1.
  static bool option_sound();
  static void set_option_sound(bool on);
  // Name of a clip: its file name without folder and extension ("sounds/hit1.wav" -> "hit1").
  static std::string sound_name(const std::string& clip);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  eng::audio_source* speaker(const std::string& name);
};
