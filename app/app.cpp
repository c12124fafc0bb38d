#include "app/app.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "app/attempt_watch.h"
#include "app/engine_window.h"
#include "app/screen_capture.h"
#include "app/script_output.h"
#include "app/script_runner.h"
#include "app/shared_objects.h"
#include "app/window_backend.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/input/input_system.h"
#include "engine/platform/device_locale.h"
#include "engine/platform/game_services_client.h"
#include "engine/platform/network.h"
#include "engine/platform/offerwall_provider.h"
#include "engine/prefs/pref_store.h"
#include "src/autopilot/replay.h"

namespace app {

namespace {

constexpr double k_frame_seconds = 1.0 / 60;  // headless runs and scripts
constexpr double k_fallback_seconds = 5;      // the headless stand-in for a window run

// The signal that asked the run to end (SIGINT, SIGTERM), 0 while none has; the window closing sets
// g_stop alone.
std::atomic<int> g_signal{0};
std::atomic<bool> g_stop{false};
void on_signal(int sig) {
  g_signal = sig;
  g_stop = true;
}

// Ends the run on SIGINT and SIGTERM. No SA_RESTART: a script read from standard input stops waiting.
void catch_stop_signals(bool on) {
  struct sigaction a {};
  a.sa_handler = on ? on_signal : SIG_DFL;
  sigemptyset(&a.sa_mask);
  sigaction(SIGINT, &a, nullptr);
  sigaction(SIGTERM, &a, nullptr);
}

// The exit status of a run ended by a signal, as a shell reports it.
int signal_status() { return 128 + g_signal.load(); }

// Feeds the lines of standard input to the runner. The stream library retries a read that a signal
// interrupts, so the wait for the next line polls and looks at the stop flag in between.
void run_standard_input(script_runner& runner) {
  std::string pending;
  char chunk[4096];
  while (!g_stop && !runner.stopped()) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&p, 1, 50);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) continue;
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending.append(chunk, std::size_t(got));
    for (std::size_t nl; !g_stop && (nl = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      runner.run_line(line);
    }
  }
  if (!g_stop && !pending.empty()) runner.run_line(pending);
}

std::string default_asset_root() {
  std::error_code ec;
#ifdef BD_SOURCE_ASSETS
  if (std::filesystem::is_directory(BD_SOURCE_ASSETS, ec)) return BD_SOURCE_ASSETS;
#endif
  return "assets";
}

std::uint64_t clock_seed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  std::uint64_t s = std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  // Spread the clock's low bits; keep the seed a short number that is easy to pass back with --seed.
  s ^= s >> 33;
  s *= 0xff51afd7ed558ccdULL;
  s ^= s >> 33;
  return s % 1000000000ULL;
}

long frames_for(double seconds) { return long(std::ceil(seconds / k_frame_seconds - 1e-6)); }

void print(std::ostream& out, const std::string& line) { out << line << '\n' << std::flush; }

// Takes the --screenshot once --at seconds of real time have run.
struct timed_screenshot {
  std::string file;
  double at = 0;
  bool done = true;
  bool failed = false;
  void check(eng::runtime& rt, int w, int h, std::ostream& out) {
    if (done || rt.time().unscaled_time + 1e-9 < at) return;
    done = true;
    if (save_screenshot(file, w, h)) {
      print(out, json_line({{"screenshot", file}}));
    } else {
      print(out, json_line({{"error", "cannot write screenshot '" + file + "'"}}));
      failed = true;
    }
  }
};

// Opens the window when this run should have one; null (logged) for a headless run.
std::unique_ptr<window_backend> open_window(const app_options& o) {
  if (o.headless) return nullptr;
  if (!display_available()) {
    eng::log("app", "no display (DISPLAY and WAYLAND_DISPLAY unset): running headless for a few seconds instead");
    return nullptr;
  }
  window_factory make = registered_window_factory();
  if (!make) {
    eng::log("app", "no window backend in this build yet: running headless for a few seconds instead");
    return nullptr;
  }
  window_settings s;
  s.screen_width = o.screen_width;
  s.screen_height = o.screen_height;
  s.width = o.window_width ? o.window_width : o.screen_width;
  s.height = o.window_height ? o.window_height : o.screen_height;
  s.fullscreen = o.fullscreen;
  std::unique_ptr<window_backend> w = make(s);
  if (!w) eng::log("app", "the window could not open: running headless for a few seconds instead");
  return w;
}

// The window loop: real frame time, paced to the target frame rate, until the window closes.
void window_loop(eng::runtime& rt, window_backend& w, const std::function<void()>& after_frame) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  while (!g_stop && w.pump()) {
    const auto now = clock::now();
    const float real = std::chrono::duration<float>(now - last).count();
    last = now;
    rt.frame(real);
    w.present();
    after_frame();
    const int fps = std::max(1, rt.time().target_frame_rate);
    std::this_thread::sleep_until(
        now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps)));
  }
}

}  // namespace

// Plays one attempt of a stage as a player would (DESIGN: whole-stage runs) and prints its result.
static int play_stage(eng::runtime& rt, const app_options& o, const std::optional<replay_log>& replay_from,
                      std::uint64_t seed, std::ostream& out, std::function<void()> after_frame) {
  attempt_settings s;
  s.stage = replay_from ? replay_from->stage : o.stage;
  s.autopilot = o.autopilot && !replay_from;
  s.model_skill = replay_from ? std::nullopt : o.model_player;
  s.replay_from = replay_from;
  s.record = !o.record.empty();
  attempt_watch watch;
  s.after_frame = [&rt, &watch, after = std::move(after_frame)] {
    watch.after_frame(rt);
    if (after) after();
  };
  if (!eng::find_singleton("game")) {
    print(out, json_line({{"error", "the scene has no game: stage " + std::to_string(s.stage) + " cannot be played"}}));
    return 2;
  }
  const attempt_result r = play_attempt(rt, s);
  const std::optional<attempt_watch::bump> top = watch.fastest(false);
  const std::optional<attempt_watch::bump> home_run = watch.fastest(true);
  // The result is the run's answer: it is printed even when the replay file then cannot be written.
  print(out, json_line({{"stage", r.stage},
                        {"seed", std::int64_t(seed)},
                        {"outcome", r.outcome},
                        {"seconds", r.seconds},
                        {"time_score", r.time_score},
                        {"end_x", r.end_x},
                        {"end_z", r.end_z},
                        {"end_piece", r.end_piece},
                        {"end_piece_x", r.end_piece_x},
                        {"end_piece_z", r.end_piece_z},
                        {"state", attempt_watch::end_state_hex(rt)},
                        {"bumps", int(watch.bumps().size())},
                        {"bump_top_speed", top ? top->top : 0.0},
                        {"bump_top_at", top ? top->top_at : 0.0},
                        {"bump_top_with", top ? top->with : ""},
                        {"bump_top_from", top ? top->from : 0.0},
                        {"home_run_speed", home_run ? home_run->top : 0.0}}));
  if (s.record && replay::instance) {
    replay_log log = replay::instance->log;
    log.stage = s.stage;
    log.seed = seed;
    if (!log.save(o.record)) {
      print(out, json_line({{"error", "cannot write replay '" + o.record + "'"}}));
      return 2;
    }
  }
  return 0;
}

int run_app(const app_options& o, std::ostream& out) {
  // A replay brings its own stage and seed.
  std::optional<replay_log> replay_from;
  if (!o.replay.empty()) {
    replay_from = replay_log::load(o.replay);
    if (!replay_from) {
      print(out, json_line({{"error", "cannot read replay '" + o.replay + "'"}}));
      return 2;
    }
  }
  if (!o.script.empty() && o.script != "-") {
    std::error_code ec;
    if (std::filesystem::is_directory(o.script, ec)) {
      print(out, json_line({{"error", "cannot read script '" + o.script + "': it is a folder"}}));
      return 2;
    }
  }
  if (!o.locale.empty()) {
    eng::set_language_override(o.locale);
    eng::set_number_format_override(eng::number_format_for_language(o.locale));
  }
  use_engine_window_and_renderer();
  std::unique_ptr<window_backend> window = open_window(o);
  if (!window) setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound device headless

  eng::set_asset_root(o.assets.empty() ? default_asset_root() : o.assets);
#ifdef BD_GENERATED_ASSETS
  eng::add_asset_search_root(BD_GENERATED_ASSETS);  // sounds made at build time
#endif
  // Headless runs stay silent and repeatable: no audio device whose timing follows the wall clock.
  if (!window) eng::set_default_audio_backend(eng::audio_backend_kind::null);
  eng::set_template_lookup(&eng::template_at);
  register_shared_objects();

  // A headless run leaves the player's progress alone unless it names a store.
  const std::string pref_path = !o.prefs.empty() ? o.prefs : o.headless ? ":memory:" : eng::default_pref_path();
  eng::pref_open_state store_state = eng::pref_open_state::ready;
  std::unique_ptr<eng::pref_store> store = eng::open_pref_store(pref_path, &store_state);
  if (store_state == eng::pref_open_state::refused && !o.prefs.empty()) {
    print(out,
          json_line({{"error", "'" + o.prefs + "' is not a preference store of this game; it was left untouched"}}));
    return 2;
  }
  eng::set_prefs(store.get());
  eng::set_scores_path(eng::scores_path_beside(pref_path));
  eng::network::set_offline(o.offline);

  int status = 0;
  {
    eng::runtime rt;
    // Made first so that input is sampled before every other system.
    rt.service<eng::input_system>().set_screen_size({float(o.screen_width), float(o.screen_height)});

    const std::uint64_t seed = replay_from ? replay_from->seed : o.seed ? *o.seed : clock_seed();
    rt.random().reseed(seed);
    eng::log("app", "seed ", seed);

    rt.set_scene_builder([](const std::string& name, eng::object& root) { return eng::build_scene(name, root); });
    rt.set_scene_probe([](const std::string& name) { return eng::scene_loadable(name); });
    // The window starts through the splash; headless runs start in the game unless asked for it.
    const bool splash = (window || o.splash) && o.stage == 0 && !replay_from && eng::asset_exists("scenes/splash.json");
    std::string scene = eng::asset_exists("scenes/game.json") ? "game" : "demo";
    if (splash) scene = "splash";
    if (!o.scene.empty()) scene = o.scene;
    // The offer wall shows by itself only in runs that launch as the player's do.
    eng::offerwall_provider::set_auto_connect(scene == "splash");
    const bool loaded = rt.load_scene_now(scene);

    g_signal = 0;
    g_stop = false;
    catch_stop_signals(true);
    if (o.stage != 0 || replay_from) {
      if (!loaded) {
        print(out, json_line({{"error", "the scene '" + scene + "' could not be built from the assets in '" +
                                            eng::asset_root() + "'"}}));
        status = 2;
      } else {
        status = play_stage(rt, o, replay_from, seed, out, [&] {
          if (window && !window->pump()) g_stop = true;
          if (window) window->present();
          // A stop signal ends the attempt within the frame: the store is closed, nothing is printed.
          if (g_signal) {
            eng::log("app", "stopped by signal ", g_signal.load());
            eng::set_prefs(nullptr);
            store.reset();
            std::cout.flush();
            std::_Exit(signal_status());
          }
        });
      }
      catch_stop_signals(false);
      eng::set_prefs(nullptr);
      return status;
    }
    if (!loaded) eng::log("app", "starting with an empty scene");

    timed_screenshot shot;
    if (!o.screenshot.empty()) shot = {o.screenshot, o.screenshot_at, false, false};
    auto check_shot = [&] { shot.check(rt, o.screen_width, o.screen_height, out); };
    // Frames advanced by a script or a bounded run still show in the window, if there is one.
    auto after_frame = [&] {
      check_shot();
      if (window && !window->pump()) g_stop = true;
      if (window) window->present();
    };
    auto run_frames = [&](long n) {
      for (long i = 0; i < n && !g_stop; ++i) {
        rt.frame(float(k_frame_seconds));
        after_frame();
      }
    };

    const bool bounded = o.frames >= 0 || o.seconds >= 0 || !o.script.empty() || !o.screenshot.empty();
    if (!o.script.empty()) {
      script_settings s;
      s.frame_seconds = k_frame_seconds;
      s.after_frame = after_frame;
      s.stop = [] { return g_stop.load(); };
      script_runner runner(rt, out, s);
      if (o.script == "-") {
        run_standard_input(runner);
      } else if (std::ifstream file(o.script); file) {
        runner.run(file);
      } else {
        print(out, json_line({{"error", "cannot read script '" + o.script + "'"}}));
        status = 2;
      }
      status = std::max(status, runner.exit_status());
    }
    if (o.frames >= 0) run_frames(o.frames);
    if (o.seconds >= 0) run_frames(frames_for(o.seconds));
    if (!shot.done) run_frames(frames_for(shot.at - rt.time().unscaled_time) + 1);

    if (!bounded && window) {
      window_loop(rt, *window, check_shot);
    } else if (!bounded && !o.headless) {
      eng::log("app", "running ", k_fallback_seconds, " s of the scene '", scene, "' headless");
      run_frames(frames_for(k_fallback_seconds));
    } else if (!bounded) {
      eng::log("app", "running headless until interrupted");
      // An endless headless run keeps to real time, as the game on a screen would.
      using clock = std::chrono::steady_clock;
      auto next = clock::now();
      while (!g_stop) {
        rt.frame(float(k_frame_seconds));
        next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(k_frame_seconds));
        std::this_thread::sleep_until(next);
      }
    }
    if (shot.failed) status = 2;
    catch_stop_signals(false);
    if (g_signal) {
      eng::log("app", "stopped by signal ", g_signal.load());
      status = signal_status();
    }
  }
  eng::set_prefs(nullptr);
  return status;
}

}  // namespace app
