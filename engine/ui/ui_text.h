#pragma once
// A text element ("text" in templates): UTF-8 of any of the game's languages, wrapped at word
// boundaries and between any two CJK characters to fit the width of its rectangle, aligned in both
// directions, and with best_fit shrunk (down to min_size) until it fits the rectangle's height.
// Rasterised at the screen's pixel size and cached; laid out again only when its text, size or
// rectangle change.
#include <memory>
#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace eng {

enum class text_valign { top, middle, bottom };
std::span<const char* const> enum_names(text_valign);
std::span<const char* const> enum_names(text_align);

class ui_text final : public graphic {
 public:
  ui_text() { raycast_target = false; }
  std::string text;                          // the UTF-8 text; '\n' breaks a line
  float size = 32;                           // font size, canvas units
  text_align align = text_align::center;     // horizontal alignment of each line
  text_valign valign = text_valign::middle;  // vertical place of the block of lines
  bool wrap = true;                          // break lines to fit the rectangle's width
  bool best_fit = false;                     // shrink the size until the text fits the rectangle
  float min_size = 14;                       // smallest size best_fit may choose, canvas units

  // Sets the text (the same as writing the field).
  void set_text(std::string t) { text = std::move(t); }
  // The size chosen after fitting, canvas units (valid after the text was drawn or measured).
  float shown_size() const { return shown_size_; }
  // The text as broken into lines after fitting.
  const std::string& shown_lines() const { return lines_; }
  // Fits the text to a rectangle of this size, canvas units, at this canvas scale (drawing does it).
  void fit(vec2 box, float canvas_scale);

  void paint(const paint_context& c, const ui_rect& r) override;
  void visit(field_visitor& v) override;

 private:
  struct fit_key {
    std::string text;
    float size = 0, min_size = 0, w = 0, h = 0, scale = 0;
    bool wrap = false, best_fit = false;
    bool operator==(const fit_key&) const = default;
  };
  fit_key key_;
  std::string lines_;
  float shown_size_ = 0;
  int pixel_size_ = 0;
  text_align shown_align_ = text_align::center;
  std::string tex_key_;
  int tex_px_ = 0;
  std::shared_ptr<const text_texture> tex_;
};

}  // namespace eng
