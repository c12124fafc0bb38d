/*
 * Opens an SDL window with a GL context and turns SDL events into the engine's input events.
 * window::open creates both and hands them to sdl_window, which owns them until its destructor.
 * Each pump ties the current runtime's renderer to this window, then drains the event queue:
 * positions go through screen_point, keys through on_key, focus and minimise changes through
 * set_paused. The left button and Space share one pointer through primary, while touches get their
 * finger numbers from fingers_.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/finger_slots.h"
#include "engine/input/input_system.h"
#include "engine/platform/window.h"
#include "engine/render/png_write.h"
#include "engine/render/render_backend.h"
#include "engine/render/renderer.h"
#include "engine/ui/text_input.h"

namespace eng {

namespace {

class sdl_window final : public window {
 public:
  sdl_window(SDL_Window* w, SDL_GLContext c, const window_settings& s)
      : window_(w), context_(c), screen_w_(s.screen_width), screen_h_(s.screen_height), fullscreen_(s.fullscreen) {}
  ~sdl_window() override;

  bool pump() override;
  void present() override { SDL_GL_SwapWindow(window_); }
  bool fullscreen() const override { return fullscreen_; }
  void set_fullscreen(bool on) override;
  std::string save_screenshot() override;
  vec2 screen_point(vec2 p) const override;

  void drawable_size(int& w, int& h) const override { SDL_GL_GetDrawableSize(window_, &w, &h); }
  void make_current() override { SDL_GL_MakeCurrent(window_, context_); }

 private:
  void attach_renderer();
  void on_key(const SDL_KeyboardEvent& k);
  void primary(bool down);
  void set_paused(bool focus_lost, bool minimised);
  void push(input_event::kind k, pointer_source src, int finger, vec2 pos);

  SDL_Window* window_;
  SDL_GLContext context_;
  // Size of the virtual screen, which stays the same when the window is resized.
  int screen_w_, screen_h_;
  bool fullscreen_;
  bool open_ = true;
  bool paused_ = false;
  bool focus_lost_ = false, minimised_ = false;
  int presses_ = 0;  // left button and Space currently down (one primary pointer)
  bool mouse_down_ = false, space_down_ = false;
  vec2 mouse_{0};  // last mouse position, screen pixels
  finger_slots fingers_;
  // The runtime whose renderer was last attached here; not owned, only compared with the current
  // one.
  runtime* attached_to_ = nullptr;
};

sdl_window::~sdl_window() {
  // A renderer still drawing here stops before the context goes.
  if (runtime* rt = runtime::current(); rt && rt == attached_to_)
    if (renderer* r = rt->find_service<renderer>(); r && r->output() == this) r->attach(nullptr);
  SDL_EnableScreenSaver();
  // Another backend may have been set since open, and that one is left in place.
  if (current_text_input_backend() == &sdl_text_input()) set_text_input_backend(nullptr);
  // The context goes before the window it was created for.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void sdl_window::attach_renderer() {
  runtime* rt = runtime::current();
  // Runs on every pump but does work only when a different runtime has become current.
  if (!rt || rt == attached_to_) return;
  renderer& r = rt->service<renderer>();
  r.set_screen_size(screen_w_, screen_h_);
  r.attach(this);
  attached_to_ = rt;
}

// Goes from window coordinates to drawable pixels, then from the letterboxed picture to the
// virtual screen. The first step matters on high-DPI displays, where an 800-wide window may have
// 1600 drawable pixels and x = 100 becomes 200.
vec2 sdl_window::screen_point(vec2 p) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  const vec2 d{p.x * float(dw) / float(std::max(1, ww)), p.y * float(dh) / float(std::max(1, wh))};
  const pixel_rect lb = letterbox(screen_w_, screen_h_, dw, dh);
  if (lb.w <= 0) return vec2(0);
  // The letterbox y counts from the bottom while window points count from the top. With dh = 1000,
  // lb.y = 100 and lb.h = 700 the picture starts 200 pixels down.
  const float top = float(dh - lb.y - lb.h);
  const float sx = (d.x - float(lb.x)) * float(screen_w_) / float(lb.w);
  const float sy = (d.y - top) * float(screen_h_) / float(lb.h);
  // A point on the black bars lands on the nearest edge of the screen; the far edges themselves
  // are included.
  return {std::clamp(sx, 0.0f, float(screen_w_)), std::clamp(sy, 0.0f, float(screen_h_))};
}

void sdl_window::push(input_event::kind k, pointer_source src, int finger, vec2 pos) {
  input_event e;
  e.type = k;
  e.source = src;
  e.finger = finger;
  e.position = pos;
  push_input_event(e);
}

// Works from mouse_down_ and space_down_, so the caller must update its flag before calling.
void sdl_window::primary(bool down) {
  // The mouse button and Space are one pointer: it goes down with the first and up with the last.
  const int before = presses_;
  // Space down, button down, Space up, button up counts 1, 2, 1, 0: one pointer_down at the start
  // and one pointer_up at the end.
  presses_ = int(mouse_down_) + int(space_down_);
  if (before == 0 && presses_ > 0) {
    // Space alone presses for the game only: it never clicks the control under the mouse.
    input_event e{input_event::kind::pointer_down, pointer_source::mouse, 0, mouse_, !mouse_down_};
    push_input_event(e);
  }
  if (before > 0 && presses_ == 0) push(input_event::kind::pointer_up, pointer_source::mouse, 0, mouse_);
  (void)down;
}

// Callers change one cause and pass the other's current value, so the app resumes only when both
// are gone. Losing focus, minimising, restoring and regaining focus gives one pause and one
// resume.
void sdl_window::set_paused(bool focus_lost, bool minimised) {
  focus_lost_ = focus_lost;
  minimised_ = minimised;
  const bool pause = focus_lost_ || minimised_;
  if (pause == paused_) return;
  paused_ = pause;
  if (pause) {
    // Whatever was held is let go: the game must not see a press that never ends.
    fingers_.clear();
    mouse_down_ = space_down_ = false;
    presses_ = 0;
    if (runtime::current()) input().clear();
  }
  if (runtime* rt = runtime::current()) rt->app_pause(pause);
}

void sdl_window::set_fullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    log("window", "cannot change fullscreen: ", SDL_GetError());
    return;
  }
  // Changed only after SDL agreed, so after a failure the next F11 asks for the same mode again.
  fullscreen_ = on;
}

std::string sdl_window::save_screenshot() {
  runtime* rt = runtime::current();
  if (!rt) return {};
  // Captured at the virtual screen's size, so the picture's dimensions do not depend on the
  // window.
  const std::vector<std::uint8_t> px = rt->service<renderer>().capture(screen_w_, screen_h_);
  // An empty capture skips the file name, and the empty path then takes the failure branch below.
  const std::string path = px.empty() ? std::string() : next_screenshot_path();
  if (path.empty() || !write_png(path, screen_w_, screen_h_, px)) {
    log("window", "no screenshot saved");
    return {};
  }
  log("window", "screenshot ", path);
  return path;
}

void sdl_window::on_key(const SDL_KeyboardEvent& k) {
  const bool down = k.type == SDL_KEYDOWN;
  const SDL_Scancode sc = k.keysym.scancode;
  // While a text field is focused, the keyboard types into it (the text arrives as SDL_TEXTINPUT).
  if (ui_text_input_active() && sc != SDL_SCANCODE_F11 && sc != SDL_SCANCODE_F12) {
    if (!down) return;
    // Key repeats are let through here, so a held Backspace goes on deleting.
    if (sc == SDL_SCANCODE_BACKSPACE) ui_edit_key(edit_key::backspace);
    if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) ui_edit_key(edit_key::submit);
    if (sc == SDL_SCANCODE_ESCAPE) ui_edit_key(edit_key::cancel);
    return;
  }
  if (sc == SDL_SCANCODE_SPACE) {
    // A held Space sends repeated key-downs; only the real press and release may change the
    // pointer.
    if (k.repeat) return;
    space_down_ = down;
    primary(down);
    return;
  }
  // The remaining keys act once per press; without the repeat check a held F11 would keep toggling
  // fullscreen.
  if (!down || k.repeat) return;
  if (sc == SDL_SCANCODE_ESCAPE || sc == SDL_SCANCODE_AC_BACK) {
    push(input_event::kind::back_key, pointer_source::touch, 0, vec2(0));
  } else if (sc == SDL_SCANCODE_F11) {
    set_fullscreen(!fullscreen_);
  } else if (sc == SDL_SCANCODE_F12) {
    save_screenshot();
  }
}

bool sdl_window::pump() {
  attach_renderer();
  int ww = 1, wh = 1;
  // Finger positions arrive as fractions of the window, so its size is needed to turn them into
  // window coordinates.
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The rest of the queue is still handled; nothing sets open_ back to true, so later calls
        // return false too.
        open_ = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) open_ = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) set_paused(true, minimised_);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) set_paused(false, minimised_);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) set_paused(focus_lost_, true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED) set_paused(focus_lost_, false);
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        set_paused(focus_lost_, true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        set_paused(focus_lost_, false);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        on_key(e.key);
        break;
      case SDL_TEXTINPUT:
        ui_text_typed(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse_ = screen_point({float(e.motion.x), float(e.motion.y)});
        // Plain hovering only updates mouse_; moves are sent while the shared pointer is down.
        if (presses_ > 0) push(input_event::kind::pointer_move, pointer_source::mouse, 0, mouse_);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as mouse events; those are dropped (the finger events carry them).
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // Stored before primary runs, because the event it sends carries mouse_.
        mouse_ = screen_point({float(e.button.x), float(e.button.y)});
        mouse_down_ = e.type == SDL_MOUSEBUTTONDOWN;
        primary(mouse_down_);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Mixes in the touch device so that equal finger ids on two devices differ: finger 3 gives
        // 1048579 on device 1 and 2097155 on device 2.
        const std::int64_t raw = std::int64_t(e.tfinger.fingerId) ^ (std::int64_t(e.tfinger.touchId) << 20);
        const vec2 p = screen_point({e.tfinger.x * float(ww), e.tfinger.y * float(wh)});
        if (e.type == SDL_FINGERDOWN) {
          push(input_event::kind::pointer_down, pointer_source::touch, fingers_.down(raw), p);
        } else if (e.type == SDL_FINGERMOTION) {
          // A negative number means the finger has no slot, so there is no press to move or end.
          if (const int f = fingers_.find(raw); f >= 0)
            push(input_event::kind::pointer_move, pointer_source::touch, f, p);
        } else if (const int f = fingers_.up(raw); f >= 0) {
          push(input_event::kind::pointer_up, pointer_source::touch, f, p);
        }
        break;
      }
      default:
        break;
    }
  }
  return open_;
}

// The first try uses the attributes window::open set, desktop core 3.3; if that fails, the second
// asks for OpenGL ES 3.0. Returns null when both fail, with the reason left in SDL_GetError.
SDL_GLContext make_context(SDL_Window* w) {
  SDL_GLContext c = SDL_GL_CreateContext(w);
  if (c) return c;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  return SDL_GL_CreateContext(w);
}

}  // namespace

std::unique_ptr<window> window::open(const window_settings& s) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    log("window", "no video: ", SDL_GetError());
    return nullptr;
  }
  // Touches are read as touches; the mouse does not pretend to be a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Makes Android's back button arrive as the AC_BACK key, which on_key turns into a back_key
  // event.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SDL reads these attributes when the window and context are created, so they must be set before
  // both.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  // A window taller than the desktop shrinks, keeping its shape.
  int w = std::max(64, s.width), h = std::max(64, s.height);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // For 720x1280 on a usable 1920x1080 area, fit is 0.95 * 1080 / 1280 = 0.80, giving 577x1026.
    // The 1.0 keeps a small window from being enlarged.
    const double fit = std::min({1.0, 0.95 * usable.w / w, 0.95 * usable.h / h});
    w = int(std::lround(w * fit));
    h = int(std::lround(h * fit));
  }
  // With high DPI allowed the drawable can have more pixels than the window size says, hence the
  // conversion in screen_point.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* win = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!win) {
    log("window", "cannot open a window: ", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  SDL_GLContext ctx = make_context(win);
  if (!ctx) {
    log("window", "no GL context: ", SDL_GetError());
    // Until sdl_window takes over, each failure must undo the earlier steps itself.
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  // The swap interval applies to the current context, so this must come first.
  SDL_GL_MakeCurrent(win, ctx);
  // Adaptive sync where there is one, else plain sync; the frame loop paces itself either way.
  if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  SDL_DisableScreenSaver();
  // Text input runs only while a field is focused.
  sdl_text_input().stop();
  set_text_input_backend(&sdl_text_input());
  window_settings fitted = s;
  // At least one pixel each way, so that letterboxing and captures have a real size to work with.
  fitted.screen_width = std::max(1, s.screen_width);
  fitted.screen_height = std::max(1, s.screen_height);
  return std::make_unique<sdl_window>(win, ctx, fitted);
}

}  // namespace eng
