#include "src/audio/sound_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"
#include "engine/prefs/pref_store.h"
#include "src/data/pref_keys.h"

BD_REGISTER_COMPONENT(sound_manager);

std::array<sound_manager*, 10> sound_manager::instance{};

void sound_manager::on_create() {
  instance[0] = this;
  eng::set_singleton("sound_manager", this);
}

void sound_manager::on_destroy() {
  if (instance[0] == this) instance[0] = nullptr;
}

void sound_manager::playOneShot(const std::string& name) {
  played.push_back(name);
  if (played.size() > 64) played.erase(played.begin());
}

bool sound_manager::option_sound() {
  return eng::prefs().get_int(pref_keys::option_sound, pref_keys::option_sound_default) == 1;
}

void sound_manager::set_option_sound(bool on) { eng::prefs().set_int(pref_keys::option_sound, on ? 1 : 0); }

void sound_manager::visit(eng::field_visitor& v) {
  v("played", played);
  v.prop("option_sound", [] { return option_sound(); }, [](bool b) { set_option_sound(b); });
  v.op("playOneShot", [this](std::string n) { playOneShot(n); });
}
