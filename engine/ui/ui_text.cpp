/*
 * Draws a text in two cached steps: fit breaks it into lines and picks a whole pixel size, then
 * paint acquires a texture of those lines and places it in the element's rectangle. Paint compares
 * lines_ and pixel_size_, the results of fit, with those of its last texture, so fit has to run
 * before that comparison. Sizes and boxes come in canvas units and are multiplied by the canvas
 * scale, so measuring and rasterising work in pixels.
 */
#include "engine/ui/ui_text.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/component_registry.h"
#include "engine/ui/draw2d.h"
#include "engine/ui/text_wrap.h"
#include "engine/ui/ui_rect.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(ui_text, "text", ui_text);

std::span<const char* const> enum_names(text_valign) {
  static const char* const n[] = {"top", "middle", "bottom"};
  return n;
}

std::span<const char* const> enum_names(text_align) {
  static const char* const n[] = {"left", "center", "right"};
  return n;
}

namespace {

// Widths of text pieces at one pixel size, remembered while one text is fitted.
struct width_memo {
  int px;
  std::unordered_map<std::string, float> w;
  float operator()(std::string_view s) {
    // One lookup both finds and inserts; the font is asked only for a piece not seen before, as
    // wrapping may measure the same piece many times.
    auto [it, fresh] = w.try_emplace(std::string(s), 0.0f);
    if (fresh) {
      int tw = 0, th = 0;
      font_library::get().measure(s, px, tw, th);
      it->second = float(tw);
    }
    return it->second;
  }
};

}  // namespace

void ui_text::fit(vec2 box, float scale) {
  // Checked field by field first: the common case (nothing changed) copies nothing.
  if (pixel_size_ > 0 && key_.text == text && key_.size == size && key_.min_size == min_size && key_.w == box.x &&
      key_.h == box.y && key_.scale == scale && key_.wrap == wrap && key_.best_fit == best_fit)
    return;
  key_ = fit_key{text, size, min_size, box.x, box.y, scale, wrap, best_fit};
  font_library& fonts = font_library::get();
  // Size 32 at scale 1.5 gives 48 px. The floor of 1 also keeps top_px usable as the divisor in
  // fits.
  const int top_px = std::max(1, int(std::lround(size * scale)));
  const float max_w = box.x * scale, max_h = box.y * scale;
  auto lay = [&](int px, std::string& out) {
    if (!wrap) {
      out = text;
      return;
    }
    width_memo m{px, {}};
    wrap_text(
        text, max_w, [&](std::string_view s) { return m(s); }, out);
  };
  int px = top_px;
  lay(px, lines_);
  if (best_fit && !text.empty() && fonts.available()) {
    // Taking the smaller of the two sizes means a min_size above size never enlarges the text:
    // size 10 with min_size 14 makes low_px equal top_px and no smaller size is tried.
    const int low_px = std::max(1, int(std::lround(std::min(min_size, size) * scale)));
    // Widths at the full size scale closely with the pixel size: measure once, then try sizes.
    width_memo base{top_px, {}};
    auto fits = [&](int p) {
      std::string out;
      // Widths in base belong to top_px, so the box is widened instead of measuring again: with
      // top_px 40, p 20 and a 200 px box, r is 0.5 and lines break at 400.
      const float r = float(p) / float(top_px);
      int n = 1;
      if (wrap) {
        n = wrap_text(
            text, max_w / r, [&](std::string_view s) { return base(s); }, out);
      } else {
        out = text;
        n = int(std::count(text.begin(), text.end(), '\n')) + 1;
      }
      // Every line must fit the width too: a word broken by characters still may not.
      float widest = 0;
      for (std::size_t st = 0; st <= out.size();) {
        // The last line has no '\n', so its end is clamped to the length; st then becomes size + 1
        // and ends the loop.
        const std::size_t e = std::min(out.find('\n', st), out.size());
        widest = std::max(widest, base(std::string_view(out).substr(st, e - st)));
        st = e + 1;
      }
      // The line height is the real one for p while the width is scaled, and half a pixel of slack
      // absorbs rounding. If even low_px fails, it is used all the same and the text may overflow.
      return float(n * fonts.line_height(p)) <= max_h + 0.5f && widest * r <= max_w + 0.5f;
    };
    while (px > low_px && !fits(px)) --px;
    // The trial breaks came from scaled widths, so the final lines are broken again with widths
    // measured at the chosen size.
    if (px != top_px) lay(px, lines_);
  }
  pixel_size_ = px;
  shown_size_ = float(px) / scale;
}

void ui_text::paint(const paint_context& c, const ui_rect& r) {
  const color col = final_color(c.alpha);
  // An empty or invisible text returns before fit, so shown_size and shown_lines keep their
  // earlier values.
  if (text.empty() || col.a <= 0) return;
  const ui_box& b = r.box();
  fit({b.w, b.h}, c.canvas_scale);
  // The lines are compared, not the box, so a resize that gives the same breaks and pixel size
  // keeps the texture. Colour is applied when drawing and needs no new one.
  if (!tex_ || shown_align_ != align || tex_key_ != lines_ || tex_px_ != pixel_size_) {
    tex_ = text_cache::get().acquire(lines_, pixel_size_, align);
    shown_align_ = align;
    tex_key_ = lines_;
    tex_px_ = pixel_size_;
  }
  if (tex_->texture < 0) return;
  const screen_rect s = r.screen();
  // The texture has the canvas's pixel size; a scaled element (a pressed button) scales it.
  const vec2 k = glm::abs(r.to_screen().scale) / c.canvas_scale;
  // At canvas scale 2, a button shrunk to 0.9 has screen scale 1.8, so k is 0.9 and a 100 px
  // texture is drawn 90 px wide.
  const float w = float(tex_->width) * k.x, h = float(tex_->height) * k.y;
  float x = s.x, y = s.y;
  if (align == text_align::center) x += (s.w - w) / 2;
  if (align == text_align::right) x += s.w - w;
  if (valign == text_valign::middle) y += (s.h - h) / 2;
  if (valign == text_valign::bottom) y += s.h - h;
  if (k == vec2(1)) x = std::round(x), y = std::round(y);  // whole pixels keep the glyphs sharp
  c.d.image({x, y, w, h}, tex_->texture, col);
}

void ui_text::visit(field_visitor& v) {
  visit_graphic(v);
  v("text", text);
  v("size", size);
  v("align", align);
  v("valign", valign);
  v("wrap", wrap);
  v("best_fit", best_fit);
  v("min_size", min_size);
  v.prop("shown_size", [this] { return shown_size_; });
  v.prop("shown_lines", [this] { return lines_; });
  v.op("set_text", [this](std::string t) { set_text(std::move(t)); });
}

}  // namespace eng
