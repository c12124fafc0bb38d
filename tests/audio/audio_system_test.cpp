// The audio system on the silent backend: what would be heard, and for how long.
#include <gtest/gtest.h>

#include "tests/audio/audio_fixture.h"

namespace {

using audio_system_test = audio_fixture;

TEST_F(audio_system_test, plays_are_recorded_with_clip_volume_loop_and_group) {
  auto& hit = source("sounds/hit1.wav", false, false, "sfx");
  hit.volume = 0.5f;
  hit.play_one_shot();
  // The second argument scales the source's own volume: 0.5 * 0.5 = 0.25. The source's group still
  // applies, although the clip is a different one.
  hit.play_one_shot("sounds/hit2.wav", 0.5f);
  auto& music = source("sounds/bgm.wav", true, false, "music");
  music.play();

  ASSERT_EQ(audio().plays().size(), 3u);
  struct expected {
    const char* clip;
    float volume;
    bool loop, one_shot;
    const char* group;
  };
  const expected want[] = {{"sounds/hit1.wav", 0.5f, false, true, "sfx"},
                           {"sounds/hit2.wav", 0.25f, false, true, "sfx"},
                           {"sounds/bgm.wav", 1.0f, true, false, "music"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(want[i].clip);
    const auto& r = audio().plays()[i];
    EXPECT_EQ(r.clip, want[i].clip);
    EXPECT_FLOAT_EQ(r.volume, want[i].volume);
    EXPECT_EQ(r.loop, want[i].loop);
    EXPECT_EQ(r.one_shot, want[i].one_shot);
    EXPECT_EQ(r.group, want[i].group);
    EXPECT_FALSE(r.suspended || r.silent);
  }
  // The silent backend tracks voices as well, so the three sounds count as playing without a
  // device.
  EXPECT_EQ(voices(), 3u);
  EXPECT_STREQ(audio().backend_name(), "null");
}

// With frames of 1/60 s the shots start between 0 and 0.067 s. After five frames, at 0.083 s, none
// has reached 0.18 s. At about 0.233 s the first has ended, but the last runs until about 0.247 s.
// Another 0.2 s outlasts them all.
TEST_F(audio_system_test, quick_one_shots_of_one_source_overlap_and_each_ends_after_its_clip) {
  auto& hit = source("sounds/hit1.wav");  // 0.18 s
  for (int i = 0; i < 5; ++i) {
    hit.play_one_shot();
    frames(1);
  }
  EXPECT_EQ(voices(), 5u);
  EXPECT_TRUE(hit.is_playing());
  seconds(0.15);  // the first has ended, the last has not
  EXPECT_GT(voices(), 0u);
  EXPECT_LT(voices(), 5u);
  seconds(0.2);
  EXPECT_EQ(voices(), 0u);
  EXPECT_FALSE(hit.is_playing());
}

TEST_F(audio_system_test, a_loop_sounds_until_stopped_and_play_restarts_it_in_place) {
  auto& turn = source("sounds/turn.wav", true);  // 1 s clip
  turn.play();
  // Three times the clip's length, so a sound that did not loop would be over.
  seconds(3);
  EXPECT_TRUE(turn.is_playing());
  turn.play();
  turn.play_one_shot("sounds/select.wav");
  EXPECT_EQ(voices(), 2u);  // the restarted loop and the one-shot
  turn.stop();
  EXPECT_FALSE(turn.is_playing());
  // Stopping the source ends its one-shot along with the loop.
  EXPECT_EQ(voices(), 0u);
}

TEST_F(audio_system_test, volume_mute_and_group_volume_reach_sounds_already_playing) {
  auto& turn = source("sounds/turn.wav", true, false, "sfx");
  turn.volume = 0;
  turn.play();
  // Reads the first voice, which is enough because this test starts a single sound.
  auto gain = [&] { return audio().voices().at(0).volume; };
  EXPECT_FLOAT_EQ(gain(), 0);

  turn.volume = 0.8f;  // written as a field, the way the hero's steering does each frame
  frames(1);
  EXPECT_FLOAT_EQ(gain(), 0.8f);
  turn.set_volume(0.4f);  // applies at once
  EXPECT_FLOAT_EQ(gain(), 0.4f);
  eng::audio::set_group_volume("sfx", 0.5f);
  // Source volume times group volume: 0.4 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(gain(), 0.2f);
  EXPECT_FLOAT_EQ(eng::audio::group_volume("music"), 1);
  turn.mute = true;
  frames(1);
  EXPECT_FLOAT_EQ(gain(), 0);
  EXPECT_TRUE(turn.is_playing());  // muted sounds keep their place
  turn.mute = false;
  turn.group = "music";
  frames(1);
  // Moving to the music group, whose volume is 1, drops the sfx factor and brings back 0.4 without
  // restarting the sound.
  EXPECT_FLOAT_EQ(gain(), 0.4f);
}

TEST_F(audio_system_test, pausing_all_output_holds_every_voice_and_resuming_lets_them_go_on) {
  auto& hit = source("sounds/hit1.wav");  // 0.18 s
  auto& music = source("sounds/bgm.wav", true);
  hit.play_one_shot();
  // Plays about 0.05 s of the clip, leaving 0.13 s. Were the pause not to hold the voice, it would
  // end during the 2 s below.
  frames(3);
  eng::audio::set_paused(true);
  EXPECT_TRUE(eng::audio::paused());
  seconds(2);
  EXPECT_TRUE(hit.is_playing());

  // Short sounds asked for while paused are dropped; a source's own play waits for the output.
  hit.play_one_shot();
  music.play();
  EXPECT_TRUE(audio().plays().back().suspended);
  // The first one-shot and the music; the one-shot requested during the pause adds no voice.
  EXPECT_EQ(voices(), 2u);

  // Coming back from the background does not lift the sound option's pause.
  eng::audio::set_app_paused(true);
  eng::audio::set_app_paused(false);
  seconds(1);
  EXPECT_TRUE(audio().output_suspended());
  EXPECT_TRUE(hit.is_playing());

  eng::audio::set_paused(false);
  // More than the 0.13 s the one-shot had left, so it now ends while the loop goes on.
  seconds(0.2);
  EXPECT_FALSE(hit.is_playing());
  EXPECT_TRUE(music.is_playing());
}

TEST_F(audio_system_test, a_missing_clip_logs_once_and_stays_silent) {
  auto& ghost = source("sounds/no_such_clip.wav");
  ghost.play_one_shot();
  ghost.play();
  frames(1);
  EXPECT_FALSE(ghost.is_playing());
  EXPECT_EQ(voices(), 0u);
  // Both attempts are recorded although neither gets a voice, so the single log line below is not
  // due to a single attempt.
  ASSERT_EQ(audio().plays().size(), 2u);
  EXPECT_TRUE(audio().plays().back().silent);
  int lines = 0;
  for (auto& l : logs()) lines += l.find("missing clip 'sounds/no_such_clip.wav'") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(audio_system_test, a_play_on_enable_loop_follows_its_object_in_and_out_of_the_hierarchy) {
  auto& turn = source("sounds/turn.wav", true, true);
  EXPECT_TRUE(turn.is_playing());
  turn.owner()->set_active(false);
  EXPECT_FALSE(turn.is_playing());
  turn.play();  // an inactive source does not play
  EXPECT_FALSE(turn.is_playing());
  // Becoming active is an enable, so play_on_enable starts the loop again without a call to play.
  turn.owner()->set_active(true);
  EXPECT_TRUE(turn.is_playing());
  rt.destroy(turn.owner());
  frames(1);
  EXPECT_EQ(voices(), 0u);
}

TEST_F(audio_system_test, without_a_device_the_game_carries_on_silent_with_one_log_line) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied, because setenv may invalidate the pointer that getenv returned. The pointer is later
  // tested for null alone, which tells an unset variable from an empty one.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  audio().open(eng::audio_backend_kind::automatic);
  // The environment belongs to the whole process, so it is restored before the checks and later
  // tests see the former value.
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_STREQ(audio().backend_name(), "null");
  EXPECT_FALSE(audio().has_device());
  int lines = 0;
  for (auto& l : logs()) lines += l.rfind("[audio] no audio device", 0) == 0;
  EXPECT_EQ(lines, 1);
  auto& hit = source("sounds/hit1.wav");
  hit.play_one_shot();
  // The silent backend still keeps the one-shot as a playing voice, so code that asks is_playing
  // behaves as it would with sound.
  EXPECT_TRUE(hit.is_playing());
}

}  // namespace
