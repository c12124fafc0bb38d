#pragma once
// A runtime whose audio system is the silent backend, with the generated clips on the asset path.
#include <string>

#include "engine/assets/text_asset.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "tests/support/runtime_fixture.h"

class audio_fixture : public runtime_fixture {
 protected:
  audio_fixture() {
    eng::add_asset_search_root(BD_GENERATED_ASSETS);
    eng::set_default_audio_backend(eng::audio_backend_kind::null);
  }
  ~audio_fixture() override { eng::set_default_audio_backend(eng::audio_backend_kind::automatic); }

  eng::audio_system& audio() { return rt.service<eng::audio_system>(); }

  // An active source on a new object; `loop` and `play_on_enable` take effect from its first enable.
  eng::audio_source& source(std::string clip, bool loop = false, bool play_on_enable = false, std::string group = {}) {
    eng::object* o = rt.create("speaker-" + clip);
    o->set_active(false);
    auto* s = o->add_component<eng::audio_source>();
    s->clip = std::move(clip);
    s->loop = loop;
    s->play_on_enable = play_on_enable;
    s->group = std::move(group);
    o->set_active(true);
    return *s;
  }
  std::size_t voices() { return audio().voices().size(); }
};
