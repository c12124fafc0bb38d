/*
 * Maps the sounds that sources ask for onto voices of one backend, either the device or the silent
 * one. A request computes its gain, looks up the clip in a cache by path, is recorded, and becomes
 * a voice only if the backend starts it. Each voice remembers its source and scale, so its gain
 * can be worked out again when source or group settings change. Voices hold raw source pointers,
 * which relies on sources calling stop() before they go away.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>

#include "engine/assets/text_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

namespace eng {

namespace {
constexpr std::size_t k_kept_plays = 256;
audio_backend_kind g_default_kind = audio_backend_kind::automatic;
}  // namespace

void set_default_audio_backend(audio_backend_kind kind) { g_default_kind = kind; }
audio_backend_kind default_audio_backend() { return g_default_kind; }

audio_system::audio_system() { open(g_default_kind); }

audio_system::~audio_system() {
  voices_.clear();
  backend_.reset();
}

void audio_system::open(audio_backend_kind kind) {
  // Voice ids and clip handles mean something only to the backend that gave them out, so both go
  // with it.
  voices_.clear();
  clips_.clear();
  // The old backend is destroyed before another opens; a plain assignment would open the new
  // device first and then run the old one's destructor, which halts all mixer channels.
  backend_.reset();
  if (kind == audio_backend_kind::automatic) {
    std::string why;
    backend_ = open_sdl_audio_backend(why);
    if (!backend_) log("audio", "no audio device (", why, "): the game runs silent");
  }
  if (!backend_) backend_ = make_null_audio_backend();
  // A new backend starts unsuspended, so a pause already in force is handed on to it.
  apply_suspension();
}

void audio_system::set_paused(bool p) {
  paused_ = p;
  apply_suspension();
}

// Kept apart from paused_ so that neither lifts the other: with the sound option off, returning
// from the background leaves the output suspended.
void audio_system::set_app_paused(bool p) {
  app_paused_ = p;
  apply_suspension();
}

void audio_system::apply_suspension() { backend_->set_suspended(output_suspended()); }

void audio_system::set_group_volume(std::string_view group, float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  auto it = std::find_if(group_volumes_.begin(), group_volumes_.end(), [&](auto& g) { return g.first == group; });
  if (it == group_volumes_.end()) {
    group_volumes_.emplace_back(std::string(group), v);
  } else {
    it->second = v;
  }
  for (voice& x : voices_) {
    const float g = gain_of(*x.source, x.scale);
    if (g != x.gain) backend_->set_gain(x.id, x.gain = g);
  }
}

float audio_system::group_volume(std::string_view group) const {
  for (auto& g : group_volumes_)
    if (g.first == group) return g.second;
  return 1;
}

float audio_system::gain_of(const audio_source& s, float scale) const {
  if (s.mute) return 0;
  // The clamp comes before the group volume, so a large scale cannot outweigh the group: volume
  // 0.8 at scale 1.5 gives 1.2, clamped to 1, and a group at 0.5 makes it 0.5.
  return std::clamp(s.volume * scale, 0.0f, 1.0f) * group_volume(s.group);
}

int audio_system::clip(const std::string& path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  int handle = -1;
  if (auto file = resolve_asset_path(path)) {
    std::string why;
    handle = backend_->load_clip(*file, why);
    if (handle < 0) log("audio", "cannot load clip ", *file, ": ", why);
  } else {
    log("audio", "missing clip '", path, "'");
  }
  // Failures are cached as -1 too, so a bad path logs once and is not tried again until open()
  // clears the cache.
  clips_.emplace(path, handle);
  return handle;
}

void audio_system::record(audio_play_record r) {
  ++play_count_;
  plays_.push_back(std::move(r));
  // The 257th record pushes out the oldest, while play_count_ keeps counting.
  if (plays_.size() > k_kept_plays) plays_.pop_front();
}

void audio_system::start(audio_source& s, const std::string& path, float scale, bool loop, bool one_shot) {
  const float gain = gain_of(s, scale);
  const int handle = clip(path);
  // Short sounds asked for while the output is off are dropped: heard later they would be noise.
  const bool dropped = one_shot && output_suspended();
  // Recorded before the early return, so dropped and missing clips show up in plays() as well.
  record({path, gain, loop, one_shot, s.group, output_suspended(), handle < 0});
  if (handle < 0 || dropped) return;
  // An id of 0 means the backend could not start the clip, and no voice is kept.
  if (voice_id id = backend_->start(handle, gain, loop)) voices_.push_back({id, &s, path, scale, gain, loop, one_shot});
}

void audio_system::play(audio_source& s) {
  // Restarting replaces the source's clip voice; its one-shots go on.
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->source == &s && !it->one_shot) {
      backend_->stop(it->id);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  start(s, s.clip, 1, s.loop, false);
}

void audio_system::play_one_shot(audio_source& s, const std::string& path, float volume_scale) {
  start(s, path, volume_scale, false, true);
}

void audio_system::stop(const audio_source& s) {
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->source == &s) {
      backend_->stop(it->id);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
}

bool audio_system::is_playing(const audio_source& s) const {
  for (auto& x : voices_)
    if (x.source == &s && backend_->playing(x.id)) return true;
  return false;
}

void audio_system::refresh(const audio_source& s) {
  for (voice& x : voices_) {
    if (x.source != &s) continue;
    const float g = gain_of(s, x.scale);
    if (g != x.gain) backend_->set_gain(x.id, x.gain = g);
  }
}

std::vector<audio_voice_info> audio_system::voices() const {
  std::vector<audio_voice_info> out;
  for (auto& x : voices_)
    if (backend_->playing(x.id)) out.push_back({x.id, x.clip, x.gain, x.loop, x.one_shot, x.source->group});
  return out;
}

void audio_system::late_frame() {
  // Fields may have been written directly (templates, automation, the hero's steering volume).
  for (voice& x : voices_) {
    const float g = gain_of(*x.source, x.scale);
    if (g != x.gain) backend_->set_gain(x.id, x.gain = g);
  }
  // The clock moves before the sweep, so a silent clip that runs out in this frame is forgotten in
  // this frame. Unscaled time keeps clip lengths independent of the game's time scale.
  if (runtime* r = runtime::current()) backend_->advance(r->time().unscaled_delta);
  std::erase_if(voices_, [&](const voice& x) { return !backend_->playing(x.id); });
}

audio_system& audio_service() { return runtime::current()->service<audio_system>(); }

namespace audio {

namespace {
// Setters create the system, so a setting made before the first sound is kept.
audio_system* current() {
  runtime* r = runtime::current();
  return r ? &r->service<audio_system>() : nullptr;
}
}  // namespace

void set_paused(bool paused) {
  if (audio_system* a = current()) a->set_paused(paused);
}

bool paused() {
  runtime* r = runtime::current();
  // Asking does not create the system, which would open a device; without one the answer is what a
  // new system would give, here false and in group_volume() 1.
  audio_system* a = r ? r->find_service<audio_system>() : nullptr;
  return a && a->paused();
}

void set_app_paused(bool paused) {
  if (audio_system* a = current()) a->set_app_paused(paused);
}

void set_group_volume(std::string_view group, float volume) {
  if (audio_system* a = current()) a->set_group_volume(group, volume);
}

float group_volume(std::string_view group) {
  runtime* r = runtime::current();
  audio_system* a = r ? r->find_service<audio_system>() : nullptr;
  return a ? a->group_volume(group) : 1;
}

}  // namespace audio

}  // namespace eng
