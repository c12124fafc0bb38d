/*
 * Adapts the engine's window and renderer to the app's window_backend and frame capture. run_app
 * registers both functions before it asks for a window, so a headless run has the capture too.
 */
#include "app/engine_window.h"

#include "app/screen_capture.h"
#include "app/window_backend.h"
#include "engine/core/runtime.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"

namespace app {

namespace {

class engine_window final : public window_backend {
 public:
  explicit engine_window(std::unique_ptr<eng::window> w) : w_(std::move(w)) {}
  bool pump() override { return w_->pump(); }
  void present() override { w_->present(); }

 private:
  std::unique_ptr<eng::window> w_;
};

std::unique_ptr<window_backend> make_window(const window_settings& s) {
  eng::window_settings e;
  e.width = s.width;
  e.height = s.height;
  e.fullscreen = s.fullscreen;
  e.screen_width = s.screen_width;
  e.screen_height = s.screen_height;
  std::unique_ptr<eng::window> w = eng::window::open(e);
  // Null goes back to open_window, which logs it and lets the run go on headless.
  if (!w) return nullptr;
  return std::make_unique<engine_window>(std::move(w));
}

std::vector<std::uint8_t> capture(int width, int height) {
  // Without a current runtime the renderer is not touched and the image is empty.
  if (!eng::runtime::current()) return {};
  return eng::the_renderer().capture(width, height);
}

}  // namespace

void use_engine_window_and_renderer() {
  set_window_factory(&make_window);
  set_frame_capture(&capture);
}

}  // namespace app
