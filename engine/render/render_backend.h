#pragma once
// What draws a render_frame. The GL backend draws into an offscreen framebuffer of the frame's size
// and can read it back or show it in a window; the null backend only counts what would be drawn.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_frame.h"

namespace eng {

class render_backend {
 public:
  virtual ~render_backend() = default;
  // Draws the frame into the backend's own width x height target; false when it cannot.
  virtual bool draw(const render_frame& f) = 0;
  // The last drawn frame: 8-bit RGBA, rows top first; empty when there is none.
  virtual std::vector<std::uint8_t> read_pixels() = 0;
  // Shows the last drawn frame in the current window's framebuffer of this size, scaled to fit with
  // black bars.
  virtual void present(int drawable_width, int drawable_height) = 0;
  // Draw calls made by the last draw.
  virtual std::uint32_t draw_calls() const = 0;
  // Waits until the last draw has reached its target (timing).
  virtual void finish() {}
};

// Counts draw calls and draws nothing.
class null_backend final : public render_backend {
 public:
  bool draw(const render_frame& f) override;
  std::vector<std::uint8_t> read_pixels() override { return {}; }
  void present(int, int) override {}
  std::uint32_t draw_calls() const override { return calls_; }

 private:
  std::uint32_t calls_ = 0;
};

// A GL 3.3 core / GLES 3 backend for the GL context current on this thread; null (logged) when the
// context is missing or too old, or a shader does not build.
std::unique_ptr<render_backend> make_gl_backend();

// Where a src_w x src_h picture goes when fitted inside dst_w x dst_h keeping its shape, centred.
pixel_rect letterbox(int src_w, int src_h, int dst_w, int dst_h);

}  // namespace eng
