// The sound device through SDL2_mixer: one mixing channel per voice, channels picked by us so that a
// voice handle never steers a channel that has moved on to another sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace eng {

namespace {

constexpr int k_rate = 44100;
constexpr int k_out_channels = 2;
constexpr int k_chunk_frames = 1024;  // about 23 ms of latency
constexpr int k_first_channels = 32;  // enough for a burst of overlapping one-shots
constexpr int k_most_channels = 128;

int mix_volume(float gain) { return int(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class sdl_audio_backend final : public audio_backend {
 public:
  sdl_audio_backend() { channels_.resize(std::size_t(Mix_AllocateChannels(k_first_channels))); }

  ~sdl_audio_backend() override {
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : clips_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "sdl"; }
  bool has_device() const override { return true; }

  int load_clip(const std::string& file, std::string& error) override {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
      error = SDL_GetError();
      return -1;
    }
    Mix_Chunk* c = Mix_LoadWAV_RW(rw, 1);
    if (!c) {
      error = Mix_GetError();
      return -1;
    }
    clips_.push_back(c);
    return int(clips_.size() - 1);
  }

  voice_id start(int clip, float gain, bool loop) override {
    if (clip < 0 || std::size_t(clip) >= clips_.size()) return 0;
    const int ch = free_channel();
    if (ch < 0) return 0;
    // A voice that starts into a suspended output must not leak a few milliseconds before it pauses.
    Mix_Volume(ch, suspended_ ? 0 : mix_volume(gain));
    if (Mix_PlayChannel(ch, clips_[std::size_t(clip)], loop ? -1 : 0) < 0) return 0;
    if (suspended_) {
      Mix_Pause(ch);
      Mix_Volume(ch, mix_volume(gain));
    }
    const voice_id id = ++last_id_;
    channels_[std::size_t(ch)] = {id, loop};
    where_[id] = ch;
    return id;
  }

  void set_gain(voice_id v, float gain) override {
    if (int ch = channel_of(v); ch >= 0) Mix_Volume(ch, mix_volume(gain));
  }

  void stop(voice_id v) override {
    if (int ch = channel_of(v); ch >= 0) {
      Mix_HaltChannel(ch);
      channels_[std::size_t(ch)] = {};
    }
    where_.erase(v);
  }

  bool playing(voice_id v) const override {
    const int ch = channel_of(v);
    return ch >= 0 && Mix_Playing(ch);
  }

  void set_suspended(bool suspended) override {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (suspended) {
      Mix_Pause(-1);
    } else {
      Mix_Resume(-1);
    }
  }

 private:
  struct channel {
    voice_id owner = 0;
    bool loop = false;
  };

  int channel_of(voice_id v) const {
    auto it = where_.find(v);
    if (it == where_.end() || channels_[std::size_t(it->second)].owner != v) return -1;
    return it->second;
  }

  void release(int ch) {
    where_.erase(channels_[std::size_t(ch)].owner);
    channels_[std::size_t(ch)] = {};
  }

  // A channel with nothing on it; more channels while there is room, else the oldest one-time play.
  int free_channel() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
      if (channels_[i].owner == 0 || !Mix_Playing(int(i))) {
        release(int(i));
        return int(i);
      }
    }
    if (channels_.size() < std::size_t(k_most_channels)) {
      const int first_new = int(channels_.size());
      channels_.resize(std::size_t(Mix_AllocateChannels(int(channels_.size() * 2))));
      if (int(channels_.size()) > first_new) return first_new;
    }
    int oldest = -1;
    for (std::size_t i = 0; i < channels_.size(); ++i)
      if (!channels_[i].loop && (oldest < 0 || channels_[i].owner < channels_[std::size_t(oldest)].owner))
        oldest = int(i);
    if (oldest >= 0) {
      Mix_HaltChannel(oldest);
      release(oldest);
    }
    return oldest;
  }

  std::vector<Mix_Chunk*> clips_;
  std::vector<channel> channels_;
  std::unordered_map<voice_id, int> where_;
  voice_id last_id_ = 0;
  bool suspended_ = false;
};

}  // namespace

std::unique_ptr<audio_backend> open_sdl_audio_backend(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(k_rate, MIX_DEFAULT_FORMAT, k_out_channels, k_chunk_frames) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The mixer marks a paused channel with the tick count, and a count of 0 reads as "not paused":
  // a pause in the first millisecond after SDL starts would be lost (the sound option at launch).
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  return std::make_unique<sdl_audio_backend>();
}

}  // namespace eng
