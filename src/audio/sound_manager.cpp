/*
 * Builds one audio source per named clip in on_create and plays them by name afterwards. Effect
 * calls go through speaker, which logs an unknown name and returns null, so the call then does
 * nothing. Music has its own source, bgm_speaker, and only looks up its clip in dic_sound. The
 * stored sound option takes effect through the global audio pause, which on_create and soundOnOff
 * set.
 */
#include "src/audio/sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/singletons.h"
#include "engine/prefs/pref_store.h"
#include "src/data/pref_keys.h"

BD_REGISTER_COMPONENT(sound_manager);

std::array<sound_manager*, 10> sound_manager::instance{};

bool sound_manager::option_sound() {
  return eng::prefs().get_int(pref_keys::option_sound, pref_keys::option_sound_default) == 1;
}

// Only stores the value; the output is not paused or resumed until soundOnOff or the next
// on_create applies it.
void sound_manager::set_option_sound(bool on) { eng::prefs().set_int(pref_keys::option_sound, on ? 1 : 0); }

std::string sound_manager::sound_name(const std::string& clip) {
  const std::size_t slash = clip.find_last_of('/');
  std::string base = slash == std::string::npos ? clip : clip.substr(slash + 1);
  // The folder is already gone, so a dot in its name can't matter, and only the last extension is
  // cut: "sounds/hit.v2.wav" gives "hit.v2".
  const std::size_t dot = base.find_last_of('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

void sound_manager::on_create() {
  eng::audio::set_paused(!option_sound());
  // A manager outside the range is not registered but still builds its sources below. Within the
  // range, a later manager with the same n takes over the slot.
  if (n >= 0 && n < int(instance.size())) {
    instance[std::size_t(n)] = this;
  } else {
    eng::log("sound", "slot ", n, " is outside 0..9");
  }
  if (n == 0) eng::set_singleton("sound_manager", this);

  // The music source sits on the owner itself, while each effect gets a child object of its own,
  // so its loop and volume settings stay separate.
  auto* music = owner()->add_component<eng::audio_source>();
  music->group = bgmAudioGroup;
  music->loop = true;
  music->clip = bgm;
  music->volume = bgmVolume;
  bgm_speaker.reset(music);

  for (const std::string& clip : ar_sound) {
    const std::string name = sound_name(clip);
    // Names ignore folders, so "a/hit.wav" and "b/hit.wav" collide; the second gets neither a
    // source nor an entry, which keeps dic_speaker and dic_sound on the same names.
    if (dic_sound.count(name)) {
      eng::log("sound", "two clips are named '", name, "'; the first one is kept");
      continue;
    }
    eng::object* o = owner()->add_child("speaker-" + name);
    auto* src = o->add_component<eng::audio_source>();
    src->clip = clip;
    src->group = audioGroup;
    dic_speaker[name].reset(src);
    dic_sound[name] = clip;
  }
}

void sound_manager::on_destroy() {
  // The slot is cleared only if it still points here, as another manager with the same n may have
  // replaced this one.
  if (n >= 0 && n < int(instance.size()) && instance[std::size_t(n)] == this) instance[std::size_t(n)] = nullptr;
}

eng::audio_source* sound_manager::speaker(const std::string& name) {
  auto it = dic_speaker.find(name);
  if (it == dic_speaker.end() || !it->second) {
    eng::log("sound", "no sound named '", name, "'");
    return nullptr;
  }
  return it->second.get();
}

void sound_manager::playOneShot(const std::string& name) {
  // Recorded before the lookup, so played also lists names that have no source.
  played.push_back(name);
  if (played.size() > 64) played.erase(played.begin());
  if (auto* s = speaker(name)) s->play_one_shot();
}

void sound_manager::play(const std::string& name) {
  if (auto* s = speaker(name)) s->play();
}

void sound_manager::playSet(const std::string& name, float volume, bool loop) {
  if (auto* s = speaker(name)) {
    // Loop and volume are set before play so the sound starts with them. The loop flag stays on
    // the source, so a later play of that name loops too until it is changed.
    s->loop = loop;
    s->set_volume(volume);
    s->play();
  }
}

void sound_manager::playVolume(const std::string& name, float volume) { playSet(name, volume, false); }
// Also puts the volume back to 1, whatever setVolume chose before.
void sound_manager::playLoop(const std::string& name, bool loop) { playSet(name, 1, loop); }

void sound_manager::setVolume(const std::string& name, float volume) {
  if (auto* s = speaker(name)) s->set_volume(volume);
}

void sound_manager::stop(const std::string& name) {
  if (auto* s = speaker(name)) s->stop();
}

void sound_manager::playBgm(const std::string& name) {
  // There is no music source until on_create has run.
  if (!bgm_speaker) return;
  if (!name.empty()) {
    auto it = dic_sound.find(name);
    // An unknown name returns before the clip is touched, so the current music is left as it was.
    if (it == dic_sound.end()) {
      eng::log("sound", "no sound named '", name, "' for the music");
      return;
    }
    bgm_speaker->clip = it->second;
  }
  bgm_speaker->play();
}

void sound_manager::stopBgm() {
  if (bgm_speaker) bgm_speaker->stop();
}

void sound_manager::soundOnOff() {
  set_option_sound(!option_sound());
  // The option is read back after the write, so the pause follows the stored value.
  eng::audio::set_paused(!option_sound());
}

void sound_manager::visit(eng::field_visitor& v) {
  v("n", n);
  v("ar_sound", ar_sound);
  v("audioGroup", audioGroup);
  v("bgm", bgm);
  v("bgmAudioGroup", bgmAudioGroup);
  v("bgmVolume", bgmVolume);
  v("played", played);
  v.prop("option_sound", [] { return option_sound(); }, [](bool b) { set_option_sound(b); });
  v.op("playOneShot", [this](std::string s) { playOneShot(s); });
  v.op("play", [this](std::string s) { play(s); });
  v.op("i_play", [this](std::string s) { i_play(s); });
  v.op("playSet", [this](std::string s, float vol, bool loop) { playSet(s, vol, loop); });
  v.op("playVolume", [this](std::string s, float vol) { playVolume(s, vol); });
  v.op("playLoop", [this](std::string s, bool loop) { playLoop(s, loop); });
  v.op("setVolume", [this](std::string s, float vol) { setVolume(s, vol); });
  v.op("stop", [this](std::string s) { stop(s); });
  v.op("playBgm", [this](std::string s) { playBgm(s); });
  v.op("stopBgm", [this] { stopBgm(); });
  v.op("soundOnOff", [this] { soundOnOff(); });
}
