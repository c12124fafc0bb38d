#pragma once
// Splits one automation script line into words: blanks separate words, `#` at the start of a word
// begins a comment, "double quotes" make one text word (\" \\ \n \t inside), and a word that starts
// with `[` runs to its matching `]` so that lists may hold blanks ([1, 2, 3]).
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct script_word {
  std::string text;  // the word, quotes removed and escapes applied
  std::string raw;   // the word as written
  bool quoted = false;
};

// False with `error` set when a quote or a bracket is not closed.
bool split_words(std::string_view line, std::vector<script_word>& out, std::string& error);

}  // namespace app
