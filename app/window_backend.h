#pragma once
// The desktop window as the app's frame loop sees it. The window backend (SDL, in a *_sdl.cpp file)
// registers a factory; without one, or without a display, the app runs headless.
#include <memory>

namespace app {

struct window_settings {
  int width = 720;  // window size, pixels (--size)
  int height = 1280;
  bool fullscreen = false;  // --fullscreen (else --windowed)
  int screen_width = 720;   // the virtual screen the game lays out (--screen)
  int screen_height = 1280;
};

class window_backend {
 public:
  virtual ~window_backend() = default;
  // Handles pending window events: pointer and back-key events go to eng::push_input_event (touch
  // ids through eng::finger_slots; mouse events synthesised from touches are dropped), the app going to
  // the background to the runtime's app_pause. False once the window asked to close.
  virtual bool pump() = 0;
  // Shows the frame the renderer drew.
  virtual void present() = 0;
};

// Makes the window, or null (logged) when it cannot.
using window_factory = std::unique_ptr<window_backend> (*)(const window_settings& s);
void set_window_factory(window_factory f);
window_factory registered_window_factory();

// Whether a window could open here: DISPLAY or WAYLAND_DISPLAY is set, or SDL_VIDEODRIVER is offscreen.
bool display_available();

}  // namespace app
