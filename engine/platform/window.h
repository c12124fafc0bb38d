#pragma once
// The desktop window: a resizable SDL window with a GL context that shows the renderer's frames,
// scaled to fit with black bars, and turns the player's input into input events.
//
// Input: a touch (finger ids through finger_slots), the left mouse button and the Space key are the
// primary press (the mouse and Space never count as over the UI); Escape and the platform back key
// are the back key. Losing focus or being minimised pauses the app (runtime::app_pause), getting them
// back resumes it. F11 toggles fullscreen, F12 saves a screenshot. The screen saver stays off while
// the window is open.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/render_output.h"

namespace eng {

struct window_settings {
  int width = 720;  // window size, pixels (shrunk to fit the desktop, keeping its shape)
  int height = 1280;
  bool fullscreen = false;  // fullscreen on the desktop's display
  int screen_width = 720;   // the virtual screen the game lays out and the renderer draws, pixels
  int screen_height = 1280;
  std::string title = "Bump Drive";
};

class window : public render_output {
 public:
  // Opens a window; null (one log line) when there is no video device or no GL context.
  static std::unique_ptr<window> open(const window_settings& s);

  // Handles pending events; false once the window was asked to close. Attaches the current runtime's
  // renderer to this window the first time, so that frames show here from then on.
  virtual bool pump() = 0;
  // Shows the frame the renderer drew (swaps buffers).
  virtual void present() = 0;
  virtual bool fullscreen() const = 0;
  virtual void set_fullscreen(bool on) = 0;
  // Saves the current frame as a PNG in screenshot_folder(); returns its path, empty on failure.
  virtual std::string save_screenshot() = 0;
  // The virtual-screen point (pixels, origin top left) under a window point (window coordinates).
  virtual vec2 screen_point(vec2 window_point) const = 0;
};

// Where F12 puts screenshots: $XDG_DATA_HOME/bumpdrive/screenshots, or ~/.local/share/bumpdrive/screenshots.
std::string screenshot_folder();
// A new file name in screenshot_folder() (made if missing) named after the local time:
// bumpdrive-YYYYMMDD-HHMMSS.png, with -2, -3... when that name is taken.
std::string next_screenshot_path();

}  // namespace eng
