/*
 * Cuts a script line into words in one pass from left to right, keeping both the processed text
 * and the original spelling of each. quote_end handles quoted words and the texts inside lists, so
 * blanks, brackets and # within quotes have no effect.
 */
#include "app/script_words.h"

namespace app {

namespace {
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Index just past the closing quote of the text that opens at `i`, or npos.
std::size_t quote_end(std::string_view s, std::size_t i, std::string* text) {
  for (std::size_t j = i + 1; j < s.size(); ++j) {
    const char c = s[j];
    if (c == '"') return j + 1;
    if (c == '\\' && j + 1 < s.size()) {
      const char e = s[++j];
      // Any other escaped character stands for itself, which covers \" and \\.
      if (text) *text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      continue;
    }
    if (text) *text += c;
  }
  return std::string_view::npos;
}
}  // namespace

bool split_words(std::string_view s, std::vector<script_word>& out, std::string& error) {
  out.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    if (blank(s[i])) {
      ++i;
      continue;
    }
    if (s[i] == '#') break;
    script_word w;
    const std::size_t start = i;
    if (s[i] == '"') {
      // A word ends at its closing quote even without a blank, so "a"b gives two words.
      const std::size_t end = quote_end(s, i, &w.text);
      if (end == std::string_view::npos) {
        error = "text not closed with \"";
        return false;
      }
      w.quoted = true;
      i = end;
    } else if (s[i] == '[') {
      int depth = 0;
      std::size_t j = i;
      for (; j < s.size(); ++j) {
        if (s[j] == '"') {
          const std::size_t end = quote_end(s, j, nullptr);
          if (end == std::string_view::npos) break;
          // Stops on the closing quote, because the loop's own step moves past it.
          j = end - 1;
        } else if (s[j] == '[') {
          ++depth;
        } else if (s[j] == ']' && --depth == 0) {
          break;
        }
      }
      if (j >= s.size() || depth != 0) {
        error = "list not closed with ]";
        return false;
      }
      // Characters stuck to the closing bracket stay in the word: [1]x is one word, which
      // parse_value then rejects.
      i = j + 1;
      while (i < s.size() && !blank(s[i])) ++i;
      w.text = std::string(s.substr(start, i - start));
    } else {
      while (i < s.size() && !blank(s[i])) ++i;
      w.text = std::string(s.substr(start, i - start));
    }
    w.raw = std::string(s.substr(start, i - start));
    out.push_back(std::move(w));
  }
  return true;
}

}  // namespace app
