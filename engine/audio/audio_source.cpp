/*
 * Forwards a source's plays, stops and volume changes to the runtime's audio system, which owns
 * the voices. Starting a sound creates that system if needed, while stopping, refreshing and
 * asking only use one that exists. Being disabled or destroyed stops everything the source plays.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"

namespace eng {

BD_REGISTER_COMPONENT(audio_source);

namespace {
// The audio system only if one was made: a source that never played has nothing to stop.
audio_system* existing_system() {
  runtime* r = runtime::current();
  return r ? r->find_service<audio_system>() : nullptr;
}
}  // namespace

audio_source::~audio_source() {
  // Voices point back to their source by raw pointer, so they must be gone before it is.
  if (audio_system* a = existing_system()) a->stop(*this);
}

void audio_source::play() {
  if (active()) audio_service().play(*this);
}

void audio_source::play_one_shot(const std::string& clip_path, float volume_scale) {
  if (active()) audio_service().play_one_shot(*this, clip_path.empty() ? clip : clip_path, volume_scale);
}

void audio_source::stop() {
  if (audio_system* a = existing_system()) a->stop(*this);
}

bool audio_source::is_playing() const {
  audio_system* a = existing_system();
  return a && a->is_playing(*this);
}

void audio_source::set_volume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  if (audio_system* a = existing_system()) a->refresh(*this);
}

void audio_source::on_enable() {
  if (play_on_enable) play();
}

void audio_source::on_disable() { stop(); }

void audio_source::visit(field_visitor& v) {
  // Values written through the visitor bypass set_volume(); the system's next late_frame() applies
  // volume, mute and group to playing voices.
  v("clip", clip);
  v("volume", volume);
  v("loop", loop);
  v("play_on_enable", play_on_enable);
  v("group", group);
  v("mute", mute);
  v.prop("is_playing", [this] { return is_playing(); });
  v.op("play", [this] { play(); });
  // play_one_shot [CLIP [VOLUME_SCALE]]: the source's clip at full scale when left out.
  v.op("play_one_shot", [this](const args& a) {
    play_one_shot(a.size() > 0 ? a[0].as_text() : std::string(), a.size() > 1 ? float(a[1].as_float(1)) : 1.0f);
  });
  v.op("stop", [this] { stop(); });
}

}  // namespace eng
