/*
 * Wraps UTF-8 text greedily: the text is first cut into tokens, which are views into the input,
 * and each token is then measured and put on the current line or on a new one. Widths are measured
 * piece by piece and summed, so any spacing adjustment between two pieces isn't counted.
 */
#include "engine/ui/text_wrap.h"

#include <vector>

namespace eng {

namespace {

// Reads one code point and moves i past it; i must be below s.size(). The lead byte gives the
// number of bytes that follow: 0xE3 gives extra = 2, and the mask 0x3F >> 2 = 0x0F keeps its low
// four bits. A sequence cut off by the end of the text stops there.
char32_t decode(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  char32_t cp = b & (0x3F >> extra);
  for (; extra > 0 && i < s.size(); --extra) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

// Punctuation that never starts a line.
bool closing(char32_t cp) {
  switch (cp) {
    case U'、':
    case U'。':
    case U'，':
    case U'．':
    case U'！':
    case U'？':
    case U'：':
    case U'；':
    case U'）':
    case U'」':
    case U'』':
    case U'】':
    case U'〉':
    case U'》':
    case U'ー':
    case U'ッ':
    case U'っ':
    case U'ゃ':
    case U'ゅ':
    case U'ょ':
    case U'…':
    case U'!':
    case U'?':
    case U'.':
    case U',':
    case U')':
      return true;
    default:
      return false;
  }
}

struct token {
  std::string_view text;
  bool blank = false;
  bool newline = false;
};

// Cuts a text into words, blanks, single CJK characters (with their closing punctuation) and breaks.
std::vector<token> tokens(std::string_view s) {
  std::vector<token> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const std::size_t start = i;
    const char32_t cp = decode(s, i);
    if (cp == '\n') {
      out.push_back({s.substr(start, 1), false, true});
    } else if (cp == ' ' || cp == '\t') {
      while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
      out.push_back({s.substr(start, i - start), true, false});
    } else if (breaks_around(cp)) {
      // j looks ahead and i follows only past closing punctuation, so "あ。」い" gives the tokens
      // "あ。」" and "い".
      for (std::size_t j = i; j < s.size();) {
        const char32_t nx = decode(s, j);
        if (!closing(nx)) break;
        i = j;
      }
      out.push_back({s.substr(start, i - start), false, false});
    } else {
      // Closing marks don't end a word, so "abc。" stays one token, while "abc漢" is cut before the
      // ideograph.
      for (std::size_t j = i; j < s.size();) {
        const std::size_t here = j;
        const char32_t nx = decode(s, j);
        if (nx == ' ' || nx == '\t' || nx == '\n' || (breaks_around(nx) && !closing(nx))) {
          i = here;
          break;
        }
        i = j;
      }
      out.push_back({s.substr(start, i - start), false, false});
    }
  }
  return out;
}

}  // namespace

// Hangul syllables, from 0xAC00, fall in none of these ranges, which is what keeps Korean words
// whole.
bool breaks_around(char32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x2FFF) ||  // CJK radicals
         (cp >= 0x3000 && cp <= 0x30FF) ||  // CJK punctuation, Hiragana, Katakana
         (cp >= 0x3400 && cp <= 0x4DBF) ||  // CJK extension A
         (cp >= 0x4E00 && cp <= 0x9FFF) ||  // CJK ideographs
         (cp >= 0xF900 && cp <= 0xFAFF) ||  // CJK compatibility ideographs
         (cp >= 0xFF00 && cp <= 0xFFEF);    // full-width forms
}

int wrap_text(std::string_view s, float max_width, const text_width_fn& width, std::string& out) {
  out.clear();
  int lines = 1;
  float line_w = 0;
  std::string_view pending_blank;  // a blank kept only if a word follows on the same line
  bool line_empty = true;
  auto new_line = [&] {
    out.push_back('\n');
    ++lines;
    line_w = 0;
    line_empty = true;
    pending_blank = {};
  };
  for (const token& t : tokens(s)) {
    if (t.newline) {
      new_line();
      continue;
    }
    if (t.blank) {
      // Blanks at the start of a line are dropped, including those right after an explicit break.
      if (!line_empty) pending_blank = t.text;
      continue;
    }
    const float bw = pending_blank.empty() ? 0 : width(pending_blank);
    const float tw = width(t.text);
    // With max_width 100, a line at 60, a blank of 5 and a word of 40 make 105: the word moves
    // down, and new_line() discards the blank.
    if (!line_empty && line_w + bw + tw > max_width) new_line();
    if (!line_empty) {
      out.append(pending_blank);
      line_w += bw;
    }
    pending_blank = {};
    // A word this wide is already on an empty line, moved there by the check above. Each line
    // takes at least one character, so the loop ends even when max_width is narrower than a
    // character.
    if (line_empty && tw > max_width) {
      // A word wider than the line breaks between its characters.
      for (std::size_t i = 0; i < t.text.size();) {
        const std::size_t start = i;
        decode(t.text, i);
        const std::string_view ch = t.text.substr(start, i - start);
        const float cw = width(ch);
        if (!line_empty && line_w + cw > max_width) new_line();
        out.append(ch);
        line_w += cw;
        line_empty = false;
      }
      continue;
    }
    out.append(t.text);
    line_w += tw;
    line_empty = false;
  }
  return lines;
}

}  // namespace eng
