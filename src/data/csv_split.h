#pragma once
// The two splits of the table reader, as linear scans. They give exactly the pieces that the
// ECMAScript patterns
//   LINE_SPLIT_RE = "\r\n|\n\r|\n|\r"
//   SPLIT_RE      = ",(?=(?:[^\"]*\"[^\"]*\")*(?![^\"]*\"))"
// give when the text between consecutive matches is taken as the pieces, keeping every piece (an
// empty text gives one empty piece, a break at the very end gives a final empty piece).
#include <string_view>
#include <vector>

// Lines of `text`: at each position CR LF and LF CR are one break, a lone CR or LF is one break.
std::vector<std::string_view> csv_split_lines(std::string_view text);

// Cells of one line. The look-ahead of SPLIT_RE holds after a comma exactly when the number of
// double quotes from there to the end of the line is even: each round of the group takes the next
// two quotes, and the final negative look-ahead refuses any quote left over. So a comma separates
// cells when it stands outside quotes counted from the end of the line.
std::vector<std::string_view> csv_split_cells(std::string_view line);
