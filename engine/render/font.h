#pragma once
// Text rasterised with fonts found on the system, never shipped with the game: DejaVu Sans for Latin
// and most scripts, WenQuanYi Micro Hei for Korean, Japanese and Chinese. Each character takes the
// first font of the chain that has it, so one line may mix scripts. Lines break at '\n'.
// BD_FONTS (font files separated by ':') puts other fonts at the front of the chain.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// How the lines of a text line up with each other.
enum class text_align { left, center, right };

// White text on a clear background: the alpha channel is the glyphs' coverage.
struct text_image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first
};

class font_library {
 public:
  // Whether any font was found and opened.
  bool available();
  // The font files of the chain, in order.
  const std::vector<std::string>& files();
  // Rasterises text at a size in pixels (the height of a line is about 1.2 times it); false when no
  // font is available or the text is empty.
  bool render(std::string_view utf8, int pixel_size, text_align align, text_image& out);
  // Width and height in pixels the text takes at this size.
  void measure(std::string_view utf8, int pixel_size, int& width, int& height);
  // Height of one line, pixels.
  int line_height(int pixel_size);

  static font_library& get();

  font_library() = default;
  ~font_library();
  font_library(const font_library&) = delete;
  font_library& operator=(const font_library&) = delete;

 private:
  struct impl;
  impl* impl_ = nullptr;
  bool ready();
};

// Where the fonts of the chain are on this system (BD_FONTS first, then the known fonts found in the
// usual font folders); missing ones are left out.
std::vector<std::string> find_system_fonts();

}  // namespace eng
