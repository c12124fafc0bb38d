/*
 * Holds the process-wide window factory, null until one is registered, and judges from environment
 * variables whether a window could open.
 */
#include "app/window_backend.h"

#include <cstdlib>
#include <string_view>

namespace app {

namespace {
window_factory g_factory = nullptr;

bool env_set(const char* name) {
  // A variable set to an empty string counts as unset.
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

void set_window_factory(window_factory f) { g_factory = f; }
window_factory registered_window_factory() { return g_factory; }

bool display_available() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && std::string_view(driver) == "offscreen") return true;
  return env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
}

}  // namespace app
