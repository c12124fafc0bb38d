/*
 * Acts as an advertising network inside the process. Requests put closures on a timed queue, and
 * on_frame runs that queue against unscaled time, so outcomes are raised from the frame step and
 * not from inside the call that asked. Once started, a load fills ready_unit; a show empties it,
 * plays the clip and opens this object as a native screen. Closing that page queues the reward, if
 * earned, and then the hidden event.
 */
#include "engine/platform/ads_provider.h"

#include <cmath>
#include <cstdio>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/platform/network.h"
#include "engine/platform/platform_object.h"

namespace eng {

BD_REGISTER_COMPONENT(ads_provider);

namespace {
// Borrowed pointer, never deleted here: whoever installs a replacement must reset it to null
// before destroying that object.
ad_service* g_replacement = nullptr;
double now() { return runtime::current()->time().unscaled_time; }
}  // namespace

ad_service& ad_sdk() { return g_replacement ? *g_replacement : the_ads_provider(); }
void set_ad_sdk(ad_service* s) { g_replacement = s; }
ad_service* live_ad_sdk() { return g_replacement ? g_replacement : find_platform_service<ads_provider>(); }
ads_provider& the_ads_provider() { return platform_service<ads_provider>(); }

void ads_provider::set_sdk_key(const std::string& key) { key_ = key; }

bool ads_provider::draw(float rate) {
  // Seeding waits for the first draw so that a seed set by a script beforehand counts; changing
  // the field later has no effect.
  if (!seeded_) rng_.seed(std::uint32_t(seed)), seeded_ = true;
  // Rates at either end are settled without taking a random number, so they leave the sequence
  // where it was.
  if (rate >= 1) return true;
  if (rate <= 0) return false;
  return std::uniform_real_distribution<float>(0, 1)(rng_) < rate;
}

void ads_provider::initialise() {
  if (key_.empty()) {
    log("ads", "initialise without an SDK key: the service does not start");
    return;
  }
  if (started) return;
  events_.at(now() + init_latency, [this] {
    // Two initialise calls before the first event runs queue two closures; this check lets only
    // the first raise.
    if (started) return;
    started = true;
    initialised.raise();
  });
}

void ads_provider::load_rewarded(const std::string& unit) {
  ++loads;
  if (!started) {
    events_.at(now(), [this, unit] { load_failed.raise(unit, k_error_not_started); });
    return;
  }
  if (loading) return;  // one load at a time; its result answers this request too
  loading = true;
  events_.at(now() + load_latency, [this, unit] {
    // Cleared before any event is raised, so a handler may ask for the next load at once.
    loading = false;
    // The network is looked at when the answer would have come back.
    if (!the_network().reachable()) return load_failed.raise(unit, k_error_no_network);
    // Tested after the network, so an unreachable network does not use up a forced failure.
    if (fail_next_loads > 0) {
      --fail_next_loads;
      return load_failed.raise(unit, k_error_no_fill);
    }
    if (!draw(fill_rate)) return load_failed.raise(unit, k_error_no_fill);
    // Set before the event so that a handler of loaded can show the video immediately.
    ready_unit = unit;
    loaded.raise(unit);
  });
}

bool ads_provider::rewarded_ready(const std::string& unit) {
  // ready_unit is empty when nothing waits, so without the last test an empty unit name would
  // match it.
  return started && !showing && ready_unit == unit && !unit.empty();
}

void ads_provider::show_rewarded(const std::string& unit) {
  if (!rewarded_ready(unit)) {
    events_.at(now(), [this, unit] { display_failed.raise(unit, k_error_not_ready); });
    return;
  }
  ++shows;
  ready_unit.clear();  // a video is shown once
  // The draw is for success: a failure rate of 0.2 gives draw(0.8), which fails about one show in
  // five. A forced failure short-circuits, leaving both the random sequence and the clip alone.
  const bool fails = fail_next_displays > 0 || !draw(1 - display_failure_rate) || !video_.set_clip(clip);
  if (fail_next_displays > 0) --fail_next_displays;
  if (fails) {
    events_.at(now(), [this, unit] { display_failed.raise(unit, k_error_display); });
    return;
  }
  showing = true;
  showing_unit_ = unit;
  reward_given_ = false;
  video_.play();
  native_screens::get().open(this);
}

double ads_provider::seconds_left() const { return showing ? std::max(0.0, video_.length() - video_.time()) : 0; }

screen_rect ads_provider::close_rect(int width, int height) {
  (void)height;
  const float s = 88;
  // On a 1080 wide screen the control starts at x = 1080 - 88 - 24 = 968. Painting and tapping
  // both use this rectangle, so they agree.
  return {float(width) - s - 24, 24, s, s};
}

void ads_provider::close_video() {
  // The tap, the back key and the script operation all end here; the guard keeps a second close
  // from queuing the events again.
  if (!showing) return;
  showing = false;
  video_.stop();
  native_screens::get().close(this);
  // Copied because another show could overwrite these members before the queued event runs.
  const std::string unit = showing_unit_;
  const bool earned = reward_given_;
  events_.at(now(), [this, unit, earned] {
    if (earned) received_reward.raise(unit, reward_label, reward_amount);
    hidden.raise(unit);
  });
}

void ads_provider::on_create() {
  set_singleton("ads_provider", this);
  runtime::current()->keep_across_loads(owner());
}

void ads_provider::on_frame() {
  if (showing) {
    video_.tick(game_time().unscaled_delta);
    // Watched to the end: the reward is earned; it is handed over as the player closes the page.
    if (video_.finished() && !reward_given_) {
      reward_given_ = true;
      ++rewards;
    }
  }
  events_.run(now());
}

void ads_provider::on_destroy() {
  // The runtime may already be gone during tear-down.
  if (runtime::current()) native_screens::get().close(this);
  if (find_singleton("ads_provider") == this) set_singleton("ads_provider", nullptr);
}

void ads_provider::tap(vec2 p, int width, int height) {
  if (inside(close_rect(width, height), p)) close_video();
}

// The back key closes the video as the close control does.
void ads_provider::back() { close_video(); }

void ads_provider::paint(draw2d& d, int width, int height) {
  video_.paint(d, {0, 0, float(width), float(height)});
  // The countdown to the reward, top left; the close control, top right.
  const double left = seconds_left();
  char text[48];
  if (left > 0) {
    // Rounded up, so 4.2 seconds left reads 5; the tiny subtraction keeps floating-point noise
    // just above 3 from reading 4.
    std::snprintf(text, sizeof text, "Reward in %d s", int(std::ceil(left - 1e-9)));
  } else {
    std::snprintf(text, sizeof text, "Reward earned");
  }
  const screen_rect pill{24, 24, 330, 88};
  d.rect(pill, {0, 0, 0, 0.55f});
  d.text(text, {pill.x + 20, pill.y + 20, pill.w - 40, pill.h - 20}, {40, {1, 1, 1, 1}, text_align::center});
  // The progress of the clip along the bottom edge.
  const float done = video_.length() > 0 ? float(video_.time() / video_.length()) : 1;
  d.rect({0, float(height) - 12, float(width), 12}, {0, 0, 0, 0.55f});
  d.rect({0, float(height) - 12, float(width) * (left > 0 ? done : 1), 12}, {1, 0.78f, 0.3f, 1});
  draw_close_control(d, close_rect(width, height), {0, 0, 0, 0.55f});
}

void ads_provider::visit(field_visitor& v) {
  v("init_latency", init_latency);
  v("load_latency", load_latency);
  v("fill_rate", fill_rate);
  v("display_failure_rate", display_failure_rate);
  v("fail_next_loads", fail_next_loads);
  v("fail_next_displays", fail_next_displays);
  v("clip", clip);
  v("reward_label", reward_label);
  v("reward_amount", reward_amount);
  v("seed", seed);
  v("started", started);
  v("loading", loading);
  v("showing", showing);
  v("ready_unit", ready_unit);
  v("loads", loads);
  v("shows", shows);
  v("rewards", rewards);
  v.prop("seconds_left", [this] { return seconds_left(); });
  v.op("close", [this] { close_video(); });
}

}  // namespace eng
