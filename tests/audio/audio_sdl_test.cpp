// The device backend on SDL's dummy driver: it opens, mixes generated clips and closes cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "tests/audio/audio_fixture.h"

namespace {

class audio_sdl_test : public audio_fixture {
 protected:
  audio_sdl_test() {
    const char* d = std::getenv("SDL_AUDIODRIVER");
    had_driver_ = d != nullptr;
    if (d) saved_driver_ = d;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~audio_sdl_test() override {
    if (had_driver_) {
      setenv("SDL_AUDIODRIVER", saved_driver_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  // Opens the device, or says why the test cannot run.
  bool open_device() {
    audio().open(eng::audio_backend_kind::automatic);
    return audio().has_device();
  }
  // Frames and real time until `done` holds, at most `limit` seconds of real time.
  template <class F>
  bool wait_for(F done, double limit) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      frames(1);
    }
    return true;
  }

 private:
  bool had_driver_ = false;
  std::string saved_driver_;
};

TEST_F(audio_sdl_test, the_dummy_device_plays_a_generated_clip_to_its_end_and_closes) {
  if (!open_device()) GTEST_SKIP() << "no audio device opens here";
  EXPECT_STREQ(audio().backend_name(), "sdl");
  auto& hit = source("sounds/hit1.wav");
  auto& turn = source("sounds/turn.wav", true, true);
  hit.play_one_shot();
  EXPECT_TRUE(hit.is_playing());
  EXPECT_TRUE(turn.is_playing());
  // The device mixes in real time: a 0.18 s one-shot ends within a generous bound, the loop does not.
  EXPECT_TRUE(wait_for([&] { return !hit.is_playing(); }, 3.0));
  EXPECT_TRUE(turn.is_playing());
  turn.stop();
  EXPECT_FALSE(turn.is_playing());
  audio().open(eng::audio_backend_kind::null);
  for (auto& l : logs()) EXPECT_EQ(l.find("[audio]"), std::string::npos) << l;
}

TEST_F(audio_sdl_test, a_burst_of_one_shots_beyond_the_first_channels_all_sound) {
  if (!open_device()) GTEST_SKIP() << "no audio device opens here";
  auto& hit = source("sounds/boost.wav");
  for (int i = 0; i < 40; ++i) hit.play_one_shot();
  EXPECT_EQ(audio().voices().size(), 40u);
}

TEST_F(audio_sdl_test, paused_output_holds_a_one_shot_until_resumed) {
  if (!open_device()) GTEST_SKIP() << "no audio device opens here";
  auto& hit = source("sounds/hit1.wav");
  hit.play_one_shot();
  eng::audio::set_paused(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  frames(1);
  EXPECT_TRUE(hit.is_playing());
  eng::audio::set_paused(false);
  EXPECT_TRUE(wait_for([&] { return !hit.is_playing(); }, 3.0));
}

}  // namespace
