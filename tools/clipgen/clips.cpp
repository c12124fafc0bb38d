#include "tools/clipgen/clips.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace clipgen {

namespace {

constexpr rgb k_white{255, 255, 255};
constexpr rgb k_ink{38, 44, 74};
constexpr rgb k_accent{255, 122, 89};
constexpr rgb k_block{255, 214, 102};

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// 0 at the start of the fall, 1 at rest, with two shrinking bounces on the way.
double bounce_out(double x) {
  x = clamp01(x);
  const double n = 7.5625, d = 2.75;
  if (x < 1 / d) return n * x * x;
  if (x < 2 / d) return x -= 1.5 / d, n * x * x + 0.75;
  if (x < 2.5 / d) return x -= 2.25 / d, n * x * x + 0.9375;
  return x -= 2.625 / d, n * x * x + 0.984375;
}

double ease_out(double x) { return 1 - std::pow(1 - clamp01(x), 3); }

// The largest letter cell with which `text` takes at most `share` of the picture's width.
int fit_cell(const canvas& c, std::string_view text, double share) {
  return std::max(1, int(share * c.width() / (6.0 * double(text.size()) - 1)));
}

// The hero seen from the side: a rounded body, a window and two wheels; (x, y) is its bottom left.
void car(canvas& c, int x, int y, int s, rgb body) {
  c.round_rect(x, y - 3 * s, 8 * s, 2 * s, s / 2, body);
  c.round_rect(x + 2 * s, y - 4 * s, 4 * s, 2 * s, s / 2, body);
  c.round_rect(x + 3 * s, y - 4 * s + s / 3, 2 * s, s, s / 3, k_white);
  c.disc(x + 2 * s, y - s, s, k_ink);
  c.disc(x + 6 * s, y - s, s, k_ink);
}

// A row of block letters centred at height y; letter i drops in from above starting at i * stagger.
void dropping_text(canvas& c, std::string_view text, int y, int cell, double t, double start, double stagger,
                   rgb colour) {
  const int w = canvas::text_width(text, cell);
  int x = (c.width() - w) / 2;
  for (std::size_t i = 0; i < text.size(); ++i, x += 6 * cell) {
    const double k = bounce_out((t - start - double(i) * stagger) / 0.45);
    if (t < start + double(i) * stagger) continue;
    const int dy = int((1 - k) * -(y + 8 * cell));
    c.letter(text[i], x + cell / 3, y + dy + cell / 3, cell, rgb{0, 0, 0});  // shadow
    c.letter(text[i], x, y + dy, cell, colour);
  }
}

void paint_splash(canvas& c, double t) {
  c.gradient(rgb{94, 214, 190}, rgb{214, 246, 226});
  const int cell = c.width() / 32;
  const int mid = c.height() / 2;
  // The road the hero drives in on.
  c.rect(0, mid + 9 * cell, c.width(), 2 * cell, k_ink);
  for (int i = 0; i < 8; ++i) {
    const int x = int(std::fmod(double(i) * 6 * cell - t * 120, double(c.width() + 6 * cell)));
    c.rect(x, mid + 9 * cell + cell / 2 + cell / 4, 3 * cell, cell / 2, k_white);
  }
  // Letter cells sized so that each word fills most of the width.
  dropping_text(c, "BUMP", mid - 15 * cell, fit_cell(c, "BUMP", 0.8), t, 0.0, 0.12, k_white);
  dropping_text(c, "DRIVE", mid - 5 * cell, fit_cell(c, "DRIVE", 0.86), t, 0.5, 0.1, k_accent);
  const int cx = int(-10 * cell + ease_out(t / 1.4) * (c.width() / 2 + 6 * cell));
  car(c, cx, mid + 9 * cell, cell * 3 / 2, k_accent);
  // A blink of white as the title lands.
  if (t > 1.55 && t < 1.7) c.round_rect(c.width() / 2 - 3 * cell, mid + 13 * cell, 6 * cell, cell, cell / 2, k_white);
}

void paint_reward(canvas& c, double t) {
  c.gradient(rgb{40, 36, 92}, rgb{120, 72, 160});
  const int cell = c.width() / 30;
  const int ground = c.height() * 2 / 3;
  c.rect(0, ground, c.width(), c.height() - ground, k_ink);
  // Blocks the hero bumps out of the way, one after another.
  const double speed = double(c.width()) / 3.0;  // pixels per second
  const int hero_x = int(std::fmod(t * speed, double(c.width() + 12 * cell))) - 12 * cell;
  for (int i = 0; i < 4; ++i) {
    const int bx = c.width() / 5 * (i + 1) - 2 * cell;
    const double hit = (double(bx) + 12 * cell) / speed;  // when the hero reaches it
    const double since = std::fmod(t, (double(c.width()) + 12 * cell) / speed) - hit + 10 * cell / speed;
    const int lift = since > 0 ? int(std::min(1.0, since * 2.5) * c.height() * 0.8) : 0;
    c.round_rect(bx, ground - 4 * cell - lift, 4 * cell, 4 * cell, cell, k_block);
  }
  car(c, hero_x, ground, cell * 3 / 2, k_accent);
  const int text_cell = fit_cell(c, "NEW SKINS", 0.88);
  dropping_text(c, "NEW SKINS", c.height() / 6, text_cell, t, 0.2, 0.08, k_white);
  if (t > 2.5) dropping_text(c, "PLAY NOW", c.height() / 6 + 12 * text_cell, text_cell, t, 2.5, 0.08, k_block);
}

constexpr clip k_clips[] = {
    {"splash", 360, 640, 30, 2.0, paint_splash},
    {"reward", 360, 640, 30, 5.0, paint_reward},
};

}  // namespace

std::span<const clip> all_clips() { return k_clips; }

}  // namespace clipgen
