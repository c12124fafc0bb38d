/*
 * Drives SDL's text input through a single function-local static object. The field's rectangle is
 * set before input starts, with fractions of a pixel cut off.
 */
#include <SDL.h>

#include "engine/ui/text_input.h"

namespace eng {

namespace {
class sdl_input final : public text_input_backend {
 public:
  void start(const screen_rect& where) override {
    SDL_Rect r{int(where.x), int(where.y), int(where.w), int(where.h)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
  }
  void stop() override { SDL_StopTextInput(); }
};
}  // namespace

text_input_backend& sdl_text_input() {
  static sdl_input b;
  return b;
}

}  // namespace eng
