/*
 * Measures UTF-8 text and draws it into an RGBA image with SDL_ttf, falling back through a chain
 * of font files. The public methods go through ready(), which finds the fonts and starts the
 * library on first use. Text is split at newlines and each line into runs of one font; measuring
 * and drawing share these runs, so their widths agree. Opened fonts are cached by file index and
 * pixel size until the library object is destroyed.
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>

#include "engine/core/log.h"
#include "engine/render/font.h"

namespace eng {

namespace {

// The next code point of UTF-8 text at i (advancing i); U+FFFD for a broken sequence.
std::uint32_t next_code_point(std::string_view s, std::size_t& i) {
  // Needs i < s.size(). At least this byte is consumed even when it is broken, so a caller looping
  // over the text moves on.
  const auto b = static_cast<unsigned char>(s[i++]);
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  // The lead byte keeps its payload bits and each following byte adds six: E4 B8 AD starts as 4,
  // becomes 0x138, then 0x4E2D.
  std::uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (; extra > 0; --extra) {
    // The offending byte is not consumed, so the next call starts decoding at it.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 2) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

}  // namespace

struct font_library::impl {
  std::vector<std::string> files;
  // The index points into files, so that list must keep its order once fonts are open.
  std::map<std::pair<std::size_t, int>, TTF_Font*> open;  // (file index, pixel size)
  bool ttf = false;

  TTF_Font* font(std::size_t file, int size) {
    const auto key = std::make_pair(file, size);
    if (auto it = open.find(key); it != open.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(files[file].c_str(), size, 0);
    if (!f) log("text", "cannot open font ", files[file], ": ", TTF_GetError());
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is stored as null too, so it is logged once per file and size and not tried
    // again.
    open[key] = f;
    return f;
  }
  // The font of the chain that draws cp, or the first one when none does.
  std::size_t pick(std::uint32_t cp, int size) {
    for (std::size_t k = 0; k < files.size(); ++k)
      if (TTF_Font* f = font(k, size); f && TTF_GlyphIsProvided32(f, cp)) return k;
    // Font 0 then draws its own missing-glyph shape for the code point.
    return 0;
  }
  struct run {
    std::size_t file;
    std::string text;
    int width = 0;
  };
  // One line cut into runs of the same font, each with its width.
  std::vector<run> runs(std::string_view line, int size) {
    std::vector<run> out;
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t start = i;
      const std::uint32_t cp = next_code_point(line, i);
      const std::size_t f = pick(cp, size);
      // A run grows while the chosen font stays the same; Latin, Chinese and Latin again give
      // three runs if the Chinese needs another font.
      if (out.empty() || out.back().file != f) out.push_back({f, {}, 0});
      out.back().text.append(line.substr(start, i - start));
    }
    for (run& r : out) {
      int h = 0;
      // Measuring the run as a whole takes in kerning between its glyphs. The width stays 0 if the
      // font did not open.
      if (TTF_Font* f = font(r.file, size)) TTF_SizeUTF8(f, r.text.c_str(), &r.width, &h);
    }
    return out;
  }
  // Takes the largest line skip of the whole chain, so line spacing does not depend on which fonts
  // a text happens to use.
  int line_height(int size) {
    int h = 0;
    for (std::size_t k = 0; k < files.size(); ++k)
      if (TTF_Font* f = font(k, size)) h = std::max(h, TTF_FontLineSkip(f));
    return std::max(h, 1);
  }
  int ascent(int size) {
    int a = 0;
    for (std::size_t k = 0; k < files.size(); ++k)
      if (TTF_Font* f = font(k, size)) a = std::max(a, TTF_FontAscent(f));
    return a;
  }
};

font_library& font_library::get() {
  static font_library lib;
  return lib;
}

font_library::~font_library() {
  if (!impl_) return;
  // Fonts must be closed before TTF_Quit, which runs only if TTF_Init succeeded.
  for (auto& [key, f] : impl_->open)
    if (f) TTF_CloseFont(f);
  if (impl_->ttf) TTF_Quit();
  delete impl_;
}

bool font_library::ready() {
  // A non-null impl_ marks the setup as done, whether or not it worked: after a failure later
  // calls return false without searching again.
  if (!impl_) {
    impl_ = new impl;
    impl_->files = find_system_fonts();
    if (impl_->files.empty()) {
      log("text", "no fonts found (DejaVu Sans, WenQuanYi Micro Hei): texts are not drawn");
    } else if (TTF_Init() != 0) {
      log("text", "cannot start the font renderer: ", TTF_GetError());
      // An empty list is the one sign of failure that the return value below checks.
      impl_->files.clear();
    } else {
      impl_->ttf = true;
    }
  }
  return !impl_->files.empty();
}

bool font_library::available() { return ready(); }

const std::vector<std::string>& font_library::files() {
  // Called for its side effect of creating impl_; the list may still be empty.
  ready();
  return impl_->files;
}

int font_library::line_height(int pixel_size) { return ready() ? impl_->line_height(std::max(1, pixel_size)) : 0; }

void font_library::measure(std::string_view utf8, int pixel_size, int& width, int& height) {
  width = height = 0;
  if (!ready() || utf8.empty()) return;
  const int size = std::max(1, pixel_size);
  int lines = 0;
  // The <= counts the empty line after a trailing newline: "a\n" has size 2, so start takes 0 and
  // 2, giving two lines, and stops at 3.
  for (std::size_t start = 0; start <= utf8.size();) {
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
    int w = 0;
    for (const auto& r : impl_->runs(utf8.substr(start, end - start), size)) w += r.width;
    width = std::max(width, w);
    ++lines;
    start = end + 1;
  }
  height = lines * impl_->line_height(size);
}

bool font_library::render(std::string_view utf8, int pixel_size, text_align align, text_image& out) {
  // Cleared first, so a false return leaves an empty image.
  out = {};
  if (!ready() || utf8.empty()) return false;
  const int size = std::max(1, pixel_size);
  const int line_h = impl_->line_height(size), ascent = impl_->ascent(size);
  struct line {
    std::vector<impl::run> runs;
    int width = 0;
  };
  std::vector<line> lines;
  for (std::size_t start = 0; start <= utf8.size();) {
    const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
    line l;
    l.runs = impl_->runs(utf8.substr(start, end - start), size);
    for (const auto& r : l.runs) l.width += r.width;
    lines.push_back(std::move(l));
    start = end + 1;
  }
  for (const line& l : lines) out.width = std::max(out.width, l.width);
  // Text made only of newlines has zero width but still gets an image one pixel wide.
  out.width = std::max(out.width, 1);
  out.height = int(lines.size()) * line_h;
  out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 0);
  // Transparent pixels are white as well, so only alpha carries the glyph shapes and filtering
  // blends in no dark fringe.
  for (std::size_t i = 0; i < out.rgba.size(); i += 4) out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;

  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const line& l = lines[li];
    int x = align == text_align::left     ? 0
            : align == text_align::center ? (out.width - l.width) / 2
                                          : out.width - l.width;
    for (const auto& r : l.runs) {
      TTF_Font* f = impl_->font(r.file, size);
      if (!f || r.text.empty()) continue;
      SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), white);
      // On little-endian machines this format stores bytes as R, G, B, A, which puts the coverage
      // at offset 3, where the copy below reads it.
      SDL_Surface* c = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
      if (c) {
        // Runs of different fonts share one baseline: the tallest ascent of the chain.
        const int y0 = int(li) * line_h + ascent - TTF_FontAscent(f);
        SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y) {
          const int ty = y0 + y;
          // Glyph rows and columns that fall outside the image are dropped, not wrapped into
          // neighbouring pixels.
          if (ty < 0 || ty >= out.height) continue;
          const auto* src = static_cast<const std::uint8_t*>(c->pixels) + std::size_t(y) * std::size_t(c->pitch);
          for (int xx = 0; xx < c->w; ++xx) {
            const int tx = x + xx;
            if (tx < 0 || tx >= out.width) continue;
            std::uint8_t& a = out.rgba[(std::size_t(ty) * std::size_t(out.width) + std::size_t(tx)) * 4 + 3];
            // Where neighbouring runs overlap the stronger coverage stays, so a later run's empty
            // pixels cannot erase an earlier glyph.
            a = std::max(a, src[std::size_t(xx) * 4 + 3]);
          }
        }
        SDL_UnlockSurface(c);
      }
      if (c) SDL_FreeSurface(c);
      if (s) SDL_FreeSurface(s);
      // Advances by the measured width, not the surface's, even if drawing the run failed, so
      // later runs keep the places the line width was computed from.
      x += r.width;
    }
  }
  return true;
}

}  // namespace eng
