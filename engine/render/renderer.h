#pragma once
// The renderer: a system that draws the render world once per frame (after every component's frame
// step) when a window is attached, and on request into pixels (screenshots, golden images).
//
// Headless runs attach no window: the render hook returns at once and no GL context exists until the
// first capture, which makes a hidden offscreen context for the rest of the process.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/frame_builder.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_output.h"

namespace eng {

struct render_stats {
  std::uint32_t draw_calls = 0;  // GL draw calls of the last frame drawn
  std::uint32_t drawn = 0;       // mesh renderers drawn (summed over cameras)
  std::uint32_t culled = 0;      // mesh renderers outside a camera's view
  std::uint32_t instances = 0;   // mesh instances sent, shadow casters included
  std::uint32_t particles = 0;   // billboards sent
};

class renderer final : public system {
 public:
  renderer() = default;
  ~renderer() override;

  // Draws each frame into `out` at the screen size (null: stop drawing each frame). The window's GL
  // context must be current; detach before the window closes.
  void attach(render_output* out);
  bool attached() const { return output_ != nullptr; }
  render_output* output() const { return output_; }
  // Size of the screen the game lays out, pixels: the size frames are drawn at.
  void set_screen_size(int width, int height);
  int screen_width() const { return width_; }
  int screen_height() const { return height_; }

  void render() override;

  // Draws the current state into a width x height picture: 8-bit RGBA, rows top first; empty (logged
  // once) when there is no GL. Uses the window's context when attached, else the offscreen one.
  std::vector<std::uint8_t> capture(int width, int height);
  // Draws the current state into a width x height offscreen picture and waits for it, reading
  // nothing back (benchmarks); false when there is no GL.
  bool draw_offscreen(int width, int height);
  // Builds the frame and hands it to `backend` (tests use the null backend to count draw calls).
  void draw_with(render_backend& backend, int width, int height);

  // The frame last built.
  const render_frame& last_frame() const { return frame_; }
  const render_stats& stats() const { return stats_; }
  render_settings& settings() { return settings_; }

  // Whether an offscreen GL context can be made here (makes it on first call).
  static bool offscreen_available();

 private:
  void build(int width, int height);
  render_backend* gl_backend_for_capture();
  void count(const render_backend& b);

  render_output* output_ = nullptr;
  std::unique_ptr<render_backend> window_backend_;
  frame_builder builder_;
  render_frame frame_;
  render_settings settings_;
  render_stats stats_;
  int width_ = 720, height_ = 1280;
};

// The renderer of the current runtime (made on first use).
renderer& the_renderer();

}  // namespace eng
