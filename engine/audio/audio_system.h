#pragma once
// The runtime's sound service: clips loaded once per path, voices of audio sources, output groups,
// and the global suspension of all output. Backed by the device, or by silence that keeps time
// when no device opens (one log line, and the game carries on).
//
// Each frame (late_frame) the system applies volume, mute and group changes to playing voices,
// advances the silent backend's clock by the real frame time and forgets voices that ended.
//
// While the output is suspended, one-shots asked for are dropped (heard later they would only be
// noise), and a source's play() starts paused and goes on when the output resumes.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/runtime.h"

namespace eng {

class audio_source;

// One play that was asked for, newest last.
struct audio_play_record {
  std::string clip;  // asset path
  float volume = 0;  // gain at the start, 0..1 (source volume × scale × group volume; 0 when muted)
  bool loop = false;
  bool one_shot = false;
  std::string group;
  bool suspended = false;  // output was suspended: a one-shot was dropped, a play started paused
  bool silent = false;     // the clip is missing, so nothing sounds
};

// A voice that sounds now (or waits in the suspended output).
struct audio_voice_info {
  voice_id id = 0;
  std::string clip;
  float volume = 0;  // current gain, 0..1
  bool loop = false;
  bool one_shot = false;
  std::string group;
};

class audio_system final : public system {
 public:
  // Opens the default backend (see set_default_audio_backend).
  audio_system();
  ~audio_system() override;
  audio_system(const audio_system&) = delete;
  audio_system& operator=(const audio_system&) = delete;

  // Drops every voice and clip and opens another backend (automatic: the device, else silence).
  void open(audio_backend_kind kind);
  // "sdl" or "null".
  const char* backend_name() const { return backend_->name(); }
  bool has_device() const { return backend_->has_device(); }

  // --- output ---
  // Suspends all output (the sound option): voices keep their place and go on when lifted.
  void set_paused(bool p);
  bool paused() const { return paused_; }
  // Suspends all output while the app is in the background, independently of set_paused.
  void set_app_paused(bool p);
  bool app_paused() const { return app_paused_; }
  bool output_suspended() const { return paused_ || app_paused_; }
  // Volume of an output group, 0..1 (default 1); applies to playing voices at once.
  void set_group_volume(std::string_view group, float v);
  float group_volume(std::string_view group) const;

  // --- what audio sources call ---
  void play(audio_source& s);
  void play_one_shot(audio_source& s, const std::string& clip, float volume_scale);
  void stop(const audio_source& s);
  bool is_playing(const audio_source& s) const;
  // Applies the source's volume, mute and group to its voices now.
  void refresh(const audio_source& s);

  // --- what tests and tools read ---
  // The latest plays asked for (at most 256), oldest first.
  const std::deque<audio_play_record>& plays() const { return plays_; }
  // Every play asked for since the system opened.
  std::uint64_t play_count() const { return play_count_; }
  void clear_plays() { plays_.clear(); }
  // Voices that sound now.
  std::vector<audio_voice_info> voices() const;
  // Whether the clip at this asset path loads (loads and caches it; a missing clip logs once).
  bool clip_loads(const std::string& path) { return clip(path) >= 0; }

  void late_frame() override;
  // The app in the background suspends all output.
  void app_paused(bool paused) override { set_app_paused(paused); }

 private:
  struct voice {
    voice_id id = 0;
    const audio_source* source = nullptr;
    std::string clip;
    float scale = 1;
    float gain = 0;
    bool loop = false;
    bool one_shot = false;
  };

  int clip(const std::string& path);
  float gain_of(const audio_source& s, float scale) const;
  void start(audio_source& s, const std::string& clip, float scale, bool loop, bool one_shot);
  void record(audio_play_record r);
  void apply_suspension();

  std::unique_ptr<audio_backend> backend_;
  std::unordered_map<std::string, int> clips_;  // asset path -> backend handle, -1 when missing
  std::vector<voice> voices_;
  std::vector<std::pair<std::string, float>> group_volumes_;
  std::deque<audio_play_record> plays_;
  std::uint64_t play_count_ = 0;
  bool paused_ = false;
  bool app_paused_ = false;
};

// The audio system of the current runtime (made on first use).
audio_system& audio_service();

// Global output controls for the game and the app; they reach the current runtime's audio system.
namespace audio {
// Suspends (true) or resumes all audio output: the sound option.
void set_paused(bool paused);
bool paused();
// The app went to the background (true) or came back (false).
void set_app_paused(bool paused);
// Volume of an output group ("sfx", "music", "ui"), 0..1.
void set_group_volume(std::string_view group, float volume);
float group_volume(std::string_view group);
}  // namespace audio

}  // namespace eng
