#include "app/app.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>

#include "app/screen_capture.h"
#include "app/script_output.h"
#include "app/script_runner.h"
#include "app/window_backend.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/prefs/pref_store.h"

namespace app {

namespace {

constexpr float k_frame_seconds = 1.0f / 60;
constexpr double k_demo_seconds = 5;  // the headless stand-in for a window run

std::atomic<bool> g_stop{false};
void on_signal(int) { g_stop = true; }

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
  // Spread the clock's low-entropy bits; keep the seed printable and replayable as a plain number.
  s ^= s >> 33;
  s *= 0xff51afd7ed558ccdULL;
  s ^= s >> 33;
  return s % 1000000000ULL;
}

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
      out << json_line({{"screenshot", file}}) << '\n' << std::flush;
    } else {
      out << json_line({{"error", "cannot write screenshot '" + file + "'"}}) << '\n' << std::flush;
      failed = true;
    }
  }
};

}  // namespace

int run_app(const app_options& o, std::ostream& out) {
  if (o.stage != 0) {
    out << json_line({{"error", "stage play is not available yet"}}) << '\n' << std::flush;
    return 2;
  }

  bool headless = o.headless;
  double fallback_seconds = -1;
  if (!headless) {
    if (!display_available()) {
      eng::log("app", "no display (DISPLAY and WAYLAND_DISPLAY unset): running the headless demo instead");
    } else if (!registered_window_factory()) {
      eng::log("app", "no window backend in this build yet: running headless instead");
    }
    // Window loop: comes with the window backend; until then every run is headless.
    headless = true;
    fallback_seconds = k_demo_seconds;
  }
  if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);

  eng::set_asset_root(o.assets.empty() ? default_asset_root() : o.assets);
  eng::set_template_lookup(&eng::template_at);

  const std::string pref_path = !o.prefs.empty() ? o.prefs : o.headless ? ":memory:" : eng::default_pref_path();
  std::unique_ptr<eng::pref_store> store = eng::open_pref_store(pref_path);
  eng::set_prefs(store.get());

  int status = 0;
  {
    eng::runtime rt;
    // Made first so that input is sampled before every other system.
    eng::input_system& in = rt.service<eng::input_system>();
    in.set_screen_size({float(o.screen_width), float(o.screen_height)});

    const std::uint64_t seed = o.seed ? *o.seed : clock_seed();
    rt.random().reseed(seed);
    eng::log("app", "seed ", seed);

    rt.set_scene_builder([](const std::string& name, eng::object& root) { return eng::build_scene(name, root); });
    const std::string scene = !o.scene.empty() ? o.scene : eng::asset_exists("scenes/game.json") ? "game" : "demo";
    if (!rt.load_scene_now(scene)) eng::log("app", "starting with an empty scene");

    timed_screenshot shot;
    if (!o.screenshot.empty()) shot = {o.screenshot, o.screenshot_at, false, false};
    auto after_frame = [&] { shot.check(rt, o.screen_width, o.screen_height, out); };
    auto run_frames = [&](long n) {
      for (long i = 0; i < n && !g_stop; ++i) {
        rt.frame(k_frame_seconds);
        after_frame();
      }
    };
    auto frames_for = [](double s) { return long(std::ceil(s / double(k_frame_seconds) - 1e-6)); };

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);

    bool bounded = o.frames >= 0 || o.seconds >= 0 || !o.script.empty() || !o.screenshot.empty();
    if (!o.script.empty()) {
      script_settings s;
      s.after_frame = after_frame;
      script_runner runner(rt, out, s);
      if (o.script == "-") {
        runner.run(std::cin);
      } else {
        std::ifstream file(o.script);
        if (!file) {
          out << json_line({{"error", "cannot read script '" + o.script + "'"}}) << '\n' << std::flush;
          status = 2;
        }
        runner.run(file);
      }
      status = std::max(status, runner.exit_status());
    }
    if (o.frames >= 0) run_frames(o.frames);
    if (o.seconds >= 0) run_frames(frames_for(o.seconds));
    if (!shot.done) run_frames(frames_for(shot.at - rt.time().unscaled_time) + 1);
    if (!bounded && fallback_seconds >= 0) {
      eng::log("app", "running ", fallback_seconds, " s of the scene '", scene, "' headless");
      run_frames(frames_for(fallback_seconds));
    } else if (!bounded) {
      eng::log("app", "running headless until interrupted");
      // An endless run keeps real time, so that it behaves like the game on a screen.
      auto next = std::chrono::steady_clock::now();
      const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(k_frame_seconds));
      while (!g_stop) {
        rt.frame(k_frame_seconds);
        next += step;
        std::this_thread::sleep_until(next);
      }
    }
    if (shot.failed) status = 2;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
  eng::set_prefs(nullptr);
  return status;
}

}  // namespace app
