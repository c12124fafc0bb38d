/*
 * Draws a UI rectangle as flat colour, rounded colour or a picture. The paint method leaves early
 * when nothing would show, sets a clip for a partial fill, and then chooses one drawing call.
 * Rounded corners and bordered pictures share one helper, which cuts a texture into a three by
 * three grid; they differ only in the texture and borders passed in. The corner texture is built
 * on first use and its id is kept in a function static, so images share it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/render/texture_store.h"
#include "engine/ui/draw2d.h"
#include "engine/ui/ui_rect.h"

namespace eng {

BD_REGISTER_COMPONENT_AS(image, "image", image);

int rounded_corner_texture() {
  static int id = -1;
  // The kept id counts only while the store still finds it; otherwise the picture is built again
  // under a new id.
  if (id >= 0 && texture_store::get().find(id)) return id;
  const int n = rounded_corner_pixels;
  // White and opaque to begin with; the loop rewrites only the alpha byte, so the tint passed when
  // drawing decides the colour.
  std::vector<std::uint8_t> px(std::size_t(n * n * 4), 255);
  const float c = n / 2.0f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Coverage of a circle filling the picture, with a one-pixel soft edge.
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      // With n = 64, c is 32: a pixel centre 32 from the middle gets half alpha, while the corner
      // pixel at about 44.5 goes negative and clamps to 0.
      px[std::size_t((y * n + x) * 4 + 3)] = std::uint8_t(std::clamp(c - d + 0.5f, 0.0f, 1.0f) * 255);
    }
  id = texture_store::get().create(n, n, std::move(px), true, false);
  return id;
}

namespace {

// Draws a texture into r with borders kept at their size: b = left, top, right, bottom in screen
// pixels, uvb the same borders as fractions of the texture.
void nine_slice(draw2d& d, const screen_rect& r, int tex, color c, vec4 b, vec4 uvb) {
  // Borders wider than the rectangle shrink together.
  const float sx = b.x + b.z > r.w ? r.w / (b.x + b.z) : 1, sy = b.y + b.w > r.h ? r.h / (b.y + b.w) : 1;
  // One factor for both axes keeps the corners in proportion: borders of 30 + 30 in a width of 40
  // scale by 2/3 to 20 + 20. The texture fractions stay as they are, so the whole border picture
  // is squeezed, not cut.
  const float s = std::min(sx, sy);
  b *= s;
  const float xs[4] = {r.x, r.x + b.x, r.x + r.w - b.z, r.x + r.w};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.h - b.w, r.y + r.h};
  const float us[4] = {0, uvb.x, 1 - uvb.z, 1};
  const float vs[4] = {0, uvb.y, 1 - uvb.w, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const screen_rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // A border of 0, or borders that meet in the middle, leave strips without area.
      if (q.empty()) continue;
      d.image(q, tex, c, {us[i], vs[j], us[i + 1], vs[j + 1]});
    }
}

}  // namespace

void image::paint(const paint_context& c, const ui_rect& rr) {
  screen_rect r = rr.screen();
  const color col = final_color(c.alpha);
  if (r.empty() || col.a <= 0) return;
  const float fill = std::clamp(fill_amount, 0.0f, 1.0f);
  if (fill <= 0) return;
  // Clipping cuts the picture where shrinking r would squash it. The clip is taken before
  // preserve_aspect changes r, so the fraction is of the whole rectangle: 0.25 of 200 pixels shows
  // the first 50.
  if (fill < 1) c.d.push_clip({r.x, r.y, r.w * fill, r.h});
  const float k = std::abs(rr.to_screen().scale.x);  // screen pixels per canvas unit here
  if (sprite.empty()) {
    if (corner_radius > 0) {
      // Half the shorter side is the limit: a radius of 30 pixels in a 200 by 40 rectangle becomes
      // 20, giving round ends. The 0.5 fractions give each corner a quarter of the circle and
      // stretch its middle line over the rest.
      const float rad = std::min({corner_radius * k, r.w / 2, r.h / 2});
      nine_slice(c.d, r, rounded_corner_texture(), col, vec4(rad), vec4(0.5f));
    } else {
      c.d.rect(r, col);
    }
  } else {
    const int tex = texture_store::get().image(sprite);
    const texture_image* ti = tex >= 0 ? texture_store::get().find(tex) : nullptr;
    if (ti && ti->width > 0 && ti->height > 0) {
      if (preserve_aspect) {
        const float a = float(ti->width) / float(ti->height);
        // A square picture in a 200 by 100 rectangle gets w = min(200, 100) = 100 and h = 100,
        // then moves 50 right to sit centred.
        const float w = std::min(r.w, r.h * a), h = w / a;
        r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
      }
      if (border != vec4(0)) {
        const vec4 uvb{border.x / float(ti->width), border.y / float(ti->height), border.z / float(ti->width),
                       border.w / float(ti->height)};
        // Texture pixels become canvas units, then screen pixels: a border of 12 with border_scale
        // 1 and k = 2 is drawn 24 wide.
        nine_slice(c.d, r, tex, col, border * border_scale * k, uvb);
      } else {
        c.d.image(r, tex, col);
      }
    }
  }
  // There is no return between the push and this pop, so a sprite that fails to load still leaves
  // the clips balanced.
  if (fill < 1) c.d.pop_clip();
}

void image::visit(field_visitor& v) {
  visit_graphic(v);
  v("sprite", sprite);
  v("border", border);
  v("border_scale", border_scale);
  v("corner_radius", corner_radius);
  v("fill_amount", fill_amount);
  v("preserve_aspect", preserve_aspect);
}

}  // namespace eng
