// Any bytes as an automation script against the game scene: no line may crash the run or leave it
// inconsistent, whatever it names, sets or calls. Each input starts from a freshly loaded scene and
// a fresh memory store, and may advance at most a few seconds of frames.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "app/script_runner.h"
#include "app/shared_objects.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/field_access.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_system.h"
#include "engine/prefs/pref_store.h"

namespace {

constexpr long k_frames_per_input = 180;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::set_asset_root(BD_SOURCE_ASSETS);
  eng::add_asset_search_root(BD_GENERATED_ASSETS);
  eng::set_template_lookup(&eng::template_at);
  eng::set_default_audio_backend(eng::audio_backend_kind::null);
  eng::set_log_quiet(true);
  app::register_shared_objects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto store = eng::open_pref_store(":memory:");
  eng::set_prefs(store.get());
  {
    eng::runtime rt;
    rt.service<eng::input_system>().set_screen_size({720, 1280});
    rt.random().reseed(1);
    rt.set_scene_builder([](const std::string& name, eng::object& root) { return eng::build_scene(name, root); });
    rt.set_scene_probe([](const std::string& name) { return eng::scene_loadable(name); });
    rt.load_scene_now("game");
    app::script_settings s;
    s.max_frames = k_frames_per_input;
    s.screenshot = [](const std::string&) { return true; };  // no files from fuzzing
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    app::run_script(in, out, rt, s);
  }
  eng::set_prefs(nullptr);
  return 0;
}
