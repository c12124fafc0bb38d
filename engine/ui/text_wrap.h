#pragma once
// Breaking a text into lines that fit a width: at blanks between words, between any two Chinese or
// Japanese characters (closing punctuation stays with the character before it), and inside a word
// only when the word alone is wider than the line. Korean keeps its words whole, as Korean readers
// expect, breaking at the blanks between them. Explicit '\n' breaks stay.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Width of a piece of text in pixels.
using text_width_fn = std::function<float(std::string_view)>;

// The text with '\n' inserted (and the blanks at the breaks removed) so that no line is wider than
// max_width (where possible); returns the number of lines.
int wrap_text(std::string_view utf8, float max_width, const text_width_fn& width, std::string& out);

// Whether a code point is a Chinese or Japanese character (or CJK punctuation) that lines may break
// before and after.
bool breaks_around(char32_t cp);

}  // namespace eng
