#pragma once
// A window the renderer shows its frames in: the window's GL context is current while the renderer
// draws, and the frame is scaled into the window's drawable with black bars.

namespace eng {

class render_output {
 public:
  virtual ~render_output() = default;
  // The window's drawable size in pixels (HiDPI pixels, not points).
  virtual void drawable_size(int& width, int& height) const = 0;
  // Makes the window's GL context current.
  virtual void make_current() = 0;
};

}  // namespace eng
