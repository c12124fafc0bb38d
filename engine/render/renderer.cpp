/*
 * Turns the render world into a frame and has a backend draw it, in the attached window or
 * offscreen. A GL path first makes its context current, then builds frame_, draws it and counts
 * the result. frame_ and stats_ are shared by all paths, so a capture replaces what the window's
 * last frame left there.
 */
#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/render/gl_context.h"
#include "engine/render/render_world.h"
#include "engine/render/world_bend.h"

namespace eng {

namespace {

// The process's offscreen context and its backend, made on first use and kept to the end of the
// process: contexts are slow to make, and every runtime of a test program shares them. They are never
// torn down, since unloading the GL driver at exit leaves its own allocations behind.
struct offscreen_device {
  std::unique_ptr<gl_context> context;
  std::unique_ptr<render_backend> backend;
  bool tried = false;
};

offscreen_device& offscreen() {
  static offscreen_device& d = *new offscreen_device;
  if (!d.tried) {
    // Set before the attempt, so a failure is remembered and logged once.
    d.tried = true;
    d.context = make_offscreen_gl_context();
    if (d.context) d.backend = make_gl_backend();
    if (!d.backend) {
      d.context.reset();
      log("render", "no GL here: screenshots show nothing");
    }
  }
  return d;
}

}  // namespace

renderer::~renderer() { attach(nullptr); }

void renderer::attach(render_output* out) {
  if (out == output_) return;
  if (output_) {
    // The old backend's GL objects belong to this window's context, which must be current while
    // they are freed.
    output_->make_current();
    window_backend_.reset();
  }
  output_ = out;
  if (output_) {
    output_->make_current();
    window_backend_ = make_gl_backend();
    // Without a backend the window counts as not attached, so captures turn to the offscreen
    // context.
    if (!window_backend_) output_ = nullptr;
  }
}

void renderer::set_screen_size(int width, int height) {
  if (width > 0 && height > 0) {
    width_ = width;
    height_ = height;
  }
}

void renderer::build(int width, int height) {
  const render_world* world = render_world::find();
  // Stands in when no render world was made; find() above does not make one just to draw nothing.
  static const render_world empty;
  runtime* rt = runtime::current();
  const world_bend* bend = rt ? rt->find_service<world_bend>() : nullptr;
  builder_.build(world ? *world : empty, bend, width, height, settings_, frame_);
}

void renderer::count(const render_backend& b) {
  // Cleared first because the passes are summed: a mesh drawn by two cameras adds 2 to drawn.
  stats_ = {};
  stats_.draw_calls = b.draw_calls();
  for (const camera_pass& p : frame_.passes) {
    stats_.drawn += p.drawn;
    stats_.culled += p.culled;
  }
  stats_.instances = std::uint32_t(frame_.instances.size());
  stats_.particles = std::uint32_t(frame_.particles.size());
}

void renderer::render() {
  if (!output_ || !window_backend_) return;
  output_->make_current();
  build(width_, height_);
  window_backend_->draw(frame_);
  int w = 0, h = 0;
  // Asked anew each frame, so a resized window changes only the scaling, not the size drawn.
  output_->drawable_size(w, h);
  window_backend_->present(w, h);
  count(*window_backend_);
}

render_backend* renderer::gl_backend_for_capture() {
  if (output_ && window_backend_) {
    output_->make_current();
    return window_backend_.get();
  }
  offscreen_device& d = offscreen();
  // A backend is made only after its context, so testing the backend covers both.
  if (!d.backend || !d.context->make_current()) return nullptr;
  return d.backend.get();
}

std::vector<std::uint8_t> renderer::capture(int width, int height) {
  // Sizes of zero or less are turned away before any context is made.
  render_backend* b = width > 0 && height > 0 ? gl_backend_for_capture() : nullptr;
  if (!b) return {};
  build(width, height);
  if (!b->draw(frame_)) return {};
  count(*b);
  return b->read_pixels();
}

bool renderer::draw_offscreen(int width, int height) {
  render_backend* b = width > 0 && height > 0 ? gl_backend_for_capture() : nullptr;
  if (!b) return false;
  build(width, height);
  if (!b->draw(frame_)) return false;
  b->finish();
  count(*b);
  return true;
}

void renderer::draw_with(render_backend& backend, int width, int height) {
  build(width, height);
  backend.draw(frame_);
  count(backend);
}

bool renderer::offscreen_available() { return offscreen().backend != nullptr; }

renderer& the_renderer() { return runtime::current()->service<renderer>(); }

}  // namespace eng
