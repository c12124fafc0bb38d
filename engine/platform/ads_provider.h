#pragma once
// The local advertising service: behaves from the game's side as a real one does. It starts a little
// after initialise, loads a rewarded video in a while (or fails to: no network, no fill), and shows it
// full screen with a countdown and a close control; the reward is earned only by watching the clip to
// its end, and handed over (the reward event, then hidden) when the player closes the page. Its settings are fields
// that tests and scripts set ("set @ads_provider.fill_rate 0").
#include <random>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/native_screen.h"
#include "engine/platform/pending_events.h"
#include "engine/platform/video_playback.h"

namespace eng {

class ads_provider : public component, public ad_service, public native_screen {
 public:
  // --- settings ---
  float init_latency = 0;          // seconds from initialise to the initialised event (next frame)
  float load_latency = 1.2f;       // seconds a load takes, success or failure
  float fill_rate = 1;             // share of loads that get a video, 0..1
  float display_failure_rate = 0;  // share of shows that fail to display, 0..1
  int fail_next_loads = 0;         // this many further loads fail with no fill, whatever the rate
  int fail_next_displays = 0;      // this many further shows fail to display
  std::string clip = "video/reward.mp4";
  std::string reward_label = "coins";
  int reward_amount = 1;
  int seed = 7;  // of the draws against the rates

  // --- state, for automation ---
  bool started = false;                   // initialised
  bool loading = false;                   // a load is under way
  bool showing = false;                   // a video is on screen
  std::string ready_unit;                 // the unit whose loaded video waits, or ""
  int loads = 0, shows = 0, rewards = 0;  // counts since the start (rewards: clips watched to the end)

  void set_sdk_key(const std::string& key) override;
  void initialise() override;
  void load_rewarded(const std::string& unit) override;
  bool rewarded_ready(const std::string& unit) override;
  void show_rewarded(const std::string& unit) override;

  // Seconds of the clip left to watch (0 once it is over).
  double seconds_left() const;
  // The close control of the video page on a width x height screen.
  static screen_rect close_rect(int width, int height);

  void on_create() override;
  void on_frame() override;
  void on_destroy() override;
  void visit(field_visitor& v) override;
  void paint(draw2d& d, int width, int height) override;
  void tap(vec2 p, int width, int height) override;
  void back() override;

 private:
  bool draw(float rate);
  void close_video();

  std::string key_;
  pending_events events_;
  video_playback video_;
  std::string showing_unit_;
  bool reward_given_ = false;
  std::mt19937 rng_{7};
  bool seeded_ = false;
};

// The local advertising service of the current runtime.
ads_provider& the_ads_provider();

}  // namespace eng
