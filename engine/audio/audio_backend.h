#pragma once
// The sound output behind the audio system: a real device (audio_backend_sdl.cpp) or silence that
// still keeps time (null_audio_backend.cpp). Voices are handles; gains are 0..1.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace eng {

// A playing clip, 0 when none.
using voice_id = std::uint64_t;

class audio_backend {
 public:
  virtual ~audio_backend() = default;
  // "sdl" or "null".
  virtual const char* name() const = 0;
  // Whether sound reaches a device.
  virtual bool has_device() const = 0;
  // Loads the clip in the file at a full path; its handle (>= 0), or -1 with `error` set.
  virtual int load_clip(const std::string& file, std::string& error) = 0;
  // Starts a clip at a gain; a suspended output starts it paused. 0 when nothing could start.
  virtual voice_id start(int clip, float gain, bool loop) = 0;
  virtual void set_gain(voice_id v, float gain) = 0;
  virtual void stop(voice_id v) = 0;
  // The voice still sounds (or waits paused); false once it ended or was stopped.
  virtual bool playing(voice_id v) const = 0;
  // Suspends every voice (true) or lets them go on (false).
  virtual void set_suspended(bool suspended) = 0;
  // Real seconds since the last call: the null backend's clock (a device keeps its own).
  virtual void advance(double seconds) { (void)seconds; }
};

// How the audio system gets its output.
enum class audio_backend_kind { automatic, null };
inline std::span<const char* const> enum_names(audio_backend_kind) {
  static const char* n[] = {"automatic", "null"};
  return n;
}

// Silence that keeps time: clips end after their length (read from WAV headers; 1 s for other files).
std::unique_ptr<audio_backend> make_null_audio_backend();
// The SDL2_mixer device, or null with `error` set when no device opens.
std::unique_ptr<audio_backend> open_sdl_audio_backend(std::string& error);

// The kind that audio systems made from now on open (default automatic: the device, else silence).
void set_default_audio_backend(audio_backend_kind kind);
audio_backend_kind default_audio_backend();

}  // namespace eng
