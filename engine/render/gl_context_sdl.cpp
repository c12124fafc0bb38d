/*
 * Creates a GL context through a hidden SDL window and returns it in an object that owns the
 * window, the context and one reference on SDL's video subsystem. The factory starts video, tries
 * desktop core 3.3, then ES 3.0, and wraps the first pair that works. When neither does, it gives
 * the video reference back before returning null.
 */
#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/gl_context.h"

namespace eng {

namespace {

class sdl_offscreen_context final : public gl_context {
 public:
  sdl_offscreen_context(SDL_Window* w, SDL_GLContext c) : window_(w), context_(c) {}
  // SDL counts subsystem starts, so the last call drops only this object's reference and a window
  // opened elsewhere keeps its video.
  ~sdl_offscreen_context() override {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool make_current() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }

 private:
  SDL_Window* window_;
  SDL_GLContext context_;
};

SDL_GLContext try_context(SDL_Window*& window, int profile, int major, int minor) {
  // GL attributes are global to SDL, so values left by another window or by the first attempt are
  // cleared here.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window = SDL_CreateWindow("bumpdrive offscreen", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return nullptr;
  SDL_GLContext c = SDL_GL_CreateContext(window);
  if (!c) {
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  return c;
}

}  // namespace

std::unique_ptr<gl_context> make_offscreen_gl_context() {
  // Drawing with no window never opens one on the desktop: the offscreen driver unless the video
  // subsystem already runs (a window is open, whose driver serves as well).
  const bool forced = !SDL_WasInit(SDL_INIT_VIDEO);
  // Override priority beats a driver set in the environment. The hint is read during init, so
  // resetting it straight after leaves later video starts unaffected.
  if (forced) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  const int failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (forced) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (failed != 0) {
    log("render", "no offscreen video: ", SDL_GetError());
    return nullptr;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext c = try_context(window, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
  if (!c) c = try_context(window, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
  if (!c) {
    log("render", "no offscreen GL context: ", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(window, c);
  return std::make_unique<sdl_offscreen_context>(window, c);
}

}  // namespace eng
