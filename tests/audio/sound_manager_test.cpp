// The named sound registry on the silent audio backend.
#include <gtest/gtest.h>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs/pref_store.h"
#include "src/audio/sound_manager.h"
#include "tests/support/runtime_fixture.h"

namespace {

class sound_registry : public runtime_fixture {
 protected:
  // The store, the silent backend and the asset root are all in place before a test calls make().
  sound_registry() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    eng::set_default_audio_backend(eng::audio_backend_kind::null);
    eng::add_asset_search_root(BD_GENERATED_ASSETS);  // the clips made at build time
  }
  ~sound_registry() override { eng::set_prefs(nullptr); }
  // The object stays inactive while the component is added, so the clip list and the music path
  // are filled in before activation.
  sound_manager* make() {
    eng::object* o = rt.create("sound");
    o->set_active(false);
    auto* m = o->add_component<sound_manager>();
    // Names come from the file stem without its folder, so the first and third paths both claim
    // "hit1" and three paths leave two entries.
    m->ar_sound = {"sounds/hit1.wav", "sounds/clear.wav", "other/hit1.wav"};
    m->bgm = "sounds/bgm.wav";
    o->set_active(true);
    return m;
  }
  std::size_t one_shots(const std::string& clip) {
    std::size_t n = 0;
    // Each matching play adds 1. Plays marked suspended are left out, so a request made while
    // output is paused does not count as heard.
    for (auto& p : eng::audio_service().plays()) n += p.one_shot && p.clip == clip && !p.suspended;
    return n;
  }
  std::unique_ptr<eng::pref_store> store;
};

TEST_F(sound_registry, every_clip_gets_a_speaker_and_quick_plays_overlap) {
  sound_manager* m = make();
  EXPECT_EQ(sound_manager::instance[0], m);
  ASSERT_NE(rt.find("sound/speaker-hit1"), nullptr);
  EXPECT_EQ(m->dic_sound.size(), 2u);  // the second "hit1" is a duplicate and is dropped
  // No frame runs between the five calls, so a count of 5 shows that a new play does not replace
  // the one before it.
  for (int i = 0; i < 5; ++i) m->playOneShot("hit1");
  EXPECT_EQ(one_shots("sounds/hit1.wav"), 5u);
  m->playOneShot("no_such_sound");  // logged, nothing else
  EXPECT_TRUE(logged("no sound named 'no_such_sound'"));
}

TEST_F(sound_registry, the_option_pauses_all_output_and_odd_values_read_off) {
  // Set before make(), so the pause is expected from activation alone. As 2 reads as off, the
  // first toggle writes 1 and resumes, and the second pauses again.
  eng::prefs().set_int("option_sound", 2);
  sound_manager* m = make();
  EXPECT_FALSE(sound_manager::option_sound());
  EXPECT_TRUE(eng::audio::paused());
  m->soundOnOff();
  EXPECT_EQ(eng::prefs().get_int("option_sound", -1), 1);
  EXPECT_FALSE(eng::audio::paused());
  m->soundOnOff();
  EXPECT_TRUE(eng::audio::paused());
  m->playOneShot("hit1");
  EXPECT_EQ(one_shots("sounds/hit1.wav"), 0u);  // suspended output drops one-shots
}

TEST_F(sound_registry, music_never_starts_by_itself) {
  sound_manager* m = make();
  frames(2);
  EXPECT_TRUE(eng::audio_service().voices().empty());
  m->playBgm("");
  EXPECT_EQ(eng::audio_service().voices().size(), 1u);
  m->stopBgm();
  // The voice list is checked after one more frame, so stopBgm need not remove the voice within
  // the call.
  frames(1);
  EXPECT_TRUE(eng::audio_service().voices().empty());
}

}  // namespace
