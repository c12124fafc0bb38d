// Silence that keeps time, so that what would be heard can be followed without a device.
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/wav_info.h"

namespace eng {

namespace {

// A clip of another format (or an odd WAV) still has to end some time.
constexpr double k_unknown_clip_seconds = 1.0;

class null_audio_backend final : public audio_backend {
 public:
  const char* name() const override { return "null"; }
  bool has_device() const override { return false; }

  int load_clip(const std::string& file, std::string& error) override {
    if (auto w = read_wav_info(file)) {
      clip_seconds_.push_back(w->seconds());
    } else if (std::error_code ec; std::filesystem::is_regular_file(file, ec)) {
      clip_seconds_.push_back(k_unknown_clip_seconds);
    } else {
      error = "cannot open the file";
      return -1;
    }
    return int(clip_seconds_.size() - 1);
  }

  voice_id start(int clip, float gain, bool loop) override {
    if (clip < 0 || std::size_t(clip) >= clip_seconds_.size()) return 0;
    (void)gain;
    const voice_id id = ++last_id_;
    voices_[id] = {clip_seconds_[std::size_t(clip)], loop};
    return id;
  }

  void set_gain(voice_id v, float gain) override { (void)v, (void)gain; }
  void stop(voice_id v) override { voices_.erase(v); }
  bool playing(voice_id v) const override { return voices_.count(v) != 0; }
  void set_suspended(bool suspended) override { suspended_ = suspended; }

  void advance(double seconds) override {
    if (suspended_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
      it->second.left -= seconds;
      if (!it->second.loop && it->second.left <= 0) {
        it = voices_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct voice {
    double left = 0;  // seconds until a one-time play ends
    bool loop = false;
  };
  std::vector<double> clip_seconds_;
  std::unordered_map<voice_id, voice> voices_;
  voice_id last_id_ = 0;
  bool suspended_ = false;
};

}  // namespace

std::unique_ptr<audio_backend> make_null_audio_backend() { return std::make_unique<null_audio_backend>(); }

}  // namespace eng
