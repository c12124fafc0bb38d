#pragma once
// A GL context of our own for drawing with no window: a hidden window of SDL's offscreen video
// driver (a real GL context on Mesa with no display), 3.3 core or else GLES 3.0.
#include <memory>

namespace eng {

class gl_context {
 public:
  virtual ~gl_context() = default;
  // Makes the context current on this thread; false when it cannot.
  virtual bool make_current() = 0;
};

// A new offscreen context, current on return; null (with one log line) when none can be made.
std::unique_ptr<gl_context> make_offscreen_gl_context();

}  // namespace eng
