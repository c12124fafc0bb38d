// The desktop window on SDL's offscreen driver: events pushed into SDL's queue come out as input
// events, app pauses and screenshots.
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/component_registry.h"
#include "engine/input/input_system.h"
#include "engine/platform/window.h"
#include "engine/render/texture_store.h"
#include "tests/render/render_fixture.h"

using namespace eng;

namespace {

// Keeps every pause notice in order, so a repeated notice shows up as an extra entry.
struct pause_counter : component {
  std::vector<bool> seen;
  void on_app_pause(bool paused) override { seen.push_back(paused); }
};

}  // namespace

class window_sdl : public render_fixture {
 protected:
  void SetUp() override {
    // Set before the window opens, because SDL reads the driver when its video starts. The final 0
    // keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window_settings s;
    s.width = 360;
    s.height = 640;
    win = window::open(s);
    if (!win) GTEST_SKIP() << "no window can be opened here";
    rt.service<input_system>();
    // Takes whatever opening the window has queued, before a test pushes events of its own.
    ASSERT_TRUE(win->pump());
  }
  // Also runs after a skipped SetUp, when win is null and reset() does nothing.
  void TearDown() override { win.reset(); }
  // SDL copies the event into its queue, so a local one is enough.
  void push(SDL_Event e) { SDL_PushEvent(&e); }
  // which is the mouse's id; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a
  // touch.
  void mouse(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
  void key(bool down, SDL_Scancode sc) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    push(e);
  }
  void window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    push(e);
  }
  // Pumps the window and runs one frame, which latches its events.
  void step() {
    // A failed assertion here returns from step() only; the calling test goes on.
    ASSERT_TRUE(win->pump());
    frames(1);
  }
  std::unique_ptr<window> win;
};

TEST_F(window_sdl, the_left_button_is_the_primary_press_in_screen_pixels) {
  // The window is half the size of the 720x1280 screen.
  EXPECT_EQ(win->screen_point({100, 200}), vec2(200, 400));
  mouse(true, 100, 200);
  step();
  EXPECT_TRUE(input().pointer_pressed());
  EXPECT_TRUE(input().pointer_held());
  EXPECT_FALSE(input().pointer_is_touch());
  EXPECT_EQ(input().pointer_position(), vec2(200, 400));
  mouse(false, 100, 200);
  step();
  EXPECT_TRUE(input().pointer_released());
  // Other buttons, and the mouse events SDL makes up from touches, are not presses.
  mouse(true, 10, 10, SDL_BUTTON_RIGHT);
  mouse(true, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  step();
  EXPECT_FALSE(input().pointer_pressed());
}

TEST_F(window_sdl, space_presses_like_the_mouse_and_together_they_are_one_press) {
  key(true, SDL_SCANCODE_SPACE);
  step();
  EXPECT_TRUE(input().pointer_pressed());
  EXPECT_FALSE(input().pointer_is_touch());
  // The mouse goes down before space comes up, within one frame, so the press is never without a
  // holder. The release is due only when the mouse, the last one, lets go.
  mouse(true, 50, 50);
  key(false, SDL_SCANCODE_SPACE);
  step();
  EXPECT_FALSE(input().pointer_released());
  EXPECT_TRUE(input().pointer_held());
  mouse(false, 50, 50);
  step();
  EXPECT_TRUE(input().pointer_released());
}

TEST_F(window_sdl, escape_and_the_platform_back_key_are_the_back_key) {
  for (SDL_Scancode sc : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
    key(true, sc);
    step();
    EXPECT_TRUE(input().back_pressed()) << sc;
    // Letting go and stepping leaves the back key up before the next scancode is tried.
    key(false, sc);
    step();
    EXPECT_FALSE(input().back_pressed());
  }
}

TEST_F(window_sdl, touches_get_small_finger_ids) {
  // SDL gives finger positions as fractions of the window, so on the 720x1280 screen (0.5, 0.5) is
  // (360, 640) and (0.25, 0.75) is (180, 960).
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  };
  finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
  step();
  // SDL's ids can be any number; 9001 and 77 become 0 and 1 in the order the fingers came down.
  ASSERT_NE(input().find_touch(0), nullptr);
  ASSERT_NE(input().find_touch(1), nullptr);
  EXPECT_EQ(input().find_touch(0)->position, vec2(360, 640));
  EXPECT_EQ(input().find_touch(1)->position, vec2(180, 960));
  EXPECT_TRUE(input().pointer_pressed());
  EXPECT_TRUE(input().pointer_is_touch());
  // The second finger is still down, yet the pointer is released: it follows the first finger, not
  // whether any touch remains.
  finger(SDL_FINGERUP, 9001, 0.5f, 0.5f);
  step();
  EXPECT_TRUE(input().pointer_released());
}

TEST_F(window_sdl, losing_focus_or_minimising_pauses_the_app) {
  auto* counter = rt.create("counter")->add_component<pause_counter>();
  // Losing focus and being minimised arrive together but must give one pause; likewise restoring
  // and regaining focus, a frame apart, must give one resume.
  window_event(SDL_WINDOWEVENT_FOCUS_LOST);
  window_event(SDL_WINDOWEVENT_MINIMIZED);
  step();
  window_event(SDL_WINDOWEVENT_RESTORED);
  step();
  window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
  step();
  EXPECT_EQ(counter->seen, (std::vector<bool>{true, false}));
}

TEST_F(window_sdl, f12_saves_a_screenshot_under_the_data_folder) {
  BD_SKIP_WITHOUT_GL();
  const auto dir = std::filesystem::temp_directory_path() / "bd_window_test_data";
  // Pictures left by an earlier run would upset the count of exactly one below.
  std::filesystem::remove_all(dir);
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  EXPECT_EQ(screenshot_folder(), (dir / "bumpdrive" / "screenshots").string());
  add_camera({0, 0, 0}, {0, 0, 0}, {0.2f, 0.6f, 0.3f, 1});
  key(true, SDL_SCANCODE_F12);
  step();
  int shots = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "bumpdrive" / "screenshots")) {
    ++shots;
    EXPECT_EQ(e.path().extension(), ".png");
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    ASSERT_TRUE(decode_image_file(e.path().string(), w, h, px));
    // The picture has the size of the 720x1280 screen, not of the 360x640 window.
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 1280);
    // Nothing but the camera's background is in view, and its green of 0.6 is 0.6 x 255 = 153.
    EXPECT_EQ(pixel(px, w, 10, 10).g, 153);
  }
  EXPECT_EQ(shots, 1);
  unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(dir);
}

TEST_F(window_sdl, frames_show_in_the_window_until_it_is_asked_to_close) {
  EXPECT_TRUE(rt.service<renderer>().attached());
  // The only camera in the scene, hence the single pass expected below.
  add_camera({0, 0, 0}, {0, 0, 0}, {0.2f, 0.6f, 0.3f, 1});
  frames(2);
  win->present();
  // The frame hook drew the camera's pass into the window.
  EXPECT_EQ(rt.service<renderer>().last_frame().passes.size(), 1u);
  SDL_Event q{};
  q.type = SDL_QUIT;
  push(q);
  // pump() returns false once a quit event is taken; this is how a main loop learns that it should
  // end.
  EXPECT_FALSE(win->pump());
}
