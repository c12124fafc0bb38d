// Tables as the game's owners read them: rows, column names, cleaning and typing of cells.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "src/data/CSVReader.h"

namespace {

const eng::number_format inv = eng::invariant_number_format();
const eng::number_format de{",", "."};

csv_table parse(std::string_view text, const eng::number_format& fmt = inv) { return CSVReader::Parse(text, fmt); }

// The single cell of column "v" in a one-row table.
csv_cell cell(std::string_view written, const eng::number_format& fmt = inv) {
  const csv_table t = parse("v\n" + std::string(written), fmt);
  return t.at(0).at("v");
}

}  // namespace

TEST(csv_reader, one_row_with_and_without_final_line_break) {
  const csv_table t = parse("code,type,value\na,i,5");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].at("code"), csv_cell::of_text("a"));
  EXPECT_EQ(t[0].at("type"), csv_cell::of_text("i"));
  EXPECT_EQ(t[0].at("value"), csv_cell::of_int(5));

  const csv_table t2 = parse("code,type,value\na,i,5\n");
  ASSERT_EQ(t2.size(), 2u);
  EXPECT_EQ(t2[0], t[0]);
  EXPECT_EQ(t2[1], (csv_row{{"code", csv_cell::of_text("")}}));
}

TEST(csv_reader, texts_of_at_most_one_line_give_no_rows) {
  EXPECT_TRUE(parse("").empty());
  EXPECT_TRUE(parse("code,type,value").empty());
}

TEST(csv_reader, line_breaks_and_empty_lines) {
  // CR LF and LF CR are single breaks; CR CR LF is two; every empty line is a row
  const csv_table t = parse("h\r\n1\n\r2\r3\n4\r\r\n5\n\n");
  std::vector<std::string> texts;
  for (const csv_row& r : t) texts.push_back(r.at("h").text());
  EXPECT_EQ(texts, (std::vector<std::string>{"1", "2", "3", "4", "", "5", "", ""}));
}

TEST(csv_reader, fewer_more_and_duplicate_columns) {
  const csv_table t = parse("a,b,c\n1\n1,2,3,4,5\n,,\n,,,,,,");
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[0], (csv_row{{"a", csv_cell::of_int(1)}}));
  EXPECT_EQ(t[1].size(), 3u);
  EXPECT_EQ(t[1].at("c").text(), "3");
  // A line of only commas: empty texts for commas + 1 columns, capped at the column count
  EXPECT_EQ(t[2], (csv_row{{"a", {}}, {"b", {}}, {"c", {}}}));
  EXPECT_EQ(t[3], t[2]);

  // The later column of a name wins, but only when the line reaches it
  const csv_table d = parse("x,y,x\n1,2,3\n1,2");
  EXPECT_EQ(d[0], (csv_row{{"x", csv_cell::of_int(3)}, {"y", csv_cell::of_int(2)}}));
  EXPECT_EQ(d[1], (csv_row{{"x", csv_cell::of_int(1)}, {"y", csv_cell::of_int(2)}}));
}

TEST(csv_reader, column_names_are_kept_as_written) {
  const csv_table t = parse("\"code\",code, code \n1,2,3");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].at("\"code\"").int_value(), 1);
  EXPECT_EQ(t[0].at("code").int_value(), 2);
  EXPECT_EQ(t[0].at(" code ").int_value(), 3);
}

TEST(csv_reader, quoted_comma_stays_in_one_cell) {
  const csv_table t = parse("code,text\nx,\"hello, world\",\"a,b\"");
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].at("text"), csv_cell::of_text("hello, world"));
}

TEST(csv_reader, cleaning_and_typing_of_cells) {
  struct row {
    const char* written;
    csv_cell::kind kind;
    const char* text;
  };
  using k = csv_cell::kind;
  const row cases[] = {
      {"a", k::text, "a"},
      {"\"\"a\"\"", k::text, "a"},           // every quote at the ends goes
      {"\"a\"b\"", k::text, "a\"b"},          // inner quotes stay
      {"\"a\"\"b\"", k::text, "a\"\"b"},      // a doubled quote is not made single
      {"\"\"\"", k::text, ""},
      {"a\\b\\", k::text, "ab"},              // backslashes go anywhere
      {"\\\"x\\\"", k::text, "\"x"},          // quotes are trimmed before backslashes go
      {" 12 ", k::integer, "12"},
      {"007", k::integer, "7"},
      {"+5", k::integer, "5"},
      {"-0", k::integer, "0"},
      {"\"42\"", k::integer, "42"},
      {"2147483647", k::integer, "2147483647"},
      {"-2147483648", k::integer, "-2147483648"},
      {"2147483648", k::decimal_number, "2147483648"},
      {"99999999999", k::decimal_number, "99999999999"},
      {"2.50", k::decimal_number, "2.50"},
      {" -1.50 ", k::decimal_number, "-1.50"},
      {"5-", k::decimal_number, "-5"},
      {"\"1,234.5\"", k::decimal_number, "1234.5"},
      {".5", k::decimal_number, "0.5"},
      {"1e3", k::text, "1e3"},
      {"1,2", k::text, "1,2"},  // quoted, so one cell; not a grouped number
      {"- 5", k::text, "- 5"},
      {"12345678901234567890123456789", k::text, "12345678901234567890123456789"},  // 29 digits
      {"abc 1", k::text, "abc 1"},
  };
  for (const row& c : cases) {
    std::string written = c.written;
    if (written.find(',') != std::string::npos && written.front() != '"') written = "\"" + written + "\"";
    const csv_cell got = cell(written);
    EXPECT_EQ(got.type(), c.kind) << c.written;
    EXPECT_EQ(got.text(), c.text) << c.written;
  }
}

TEST(csv_reader, decimals_follow_the_number_format) {
  EXPECT_EQ(cell("2.50", inv).text(), "2.50");
  EXPECT_TRUE(cell("\"2,50\"", de).is_decimal());
  EXPECT_EQ(cell("\"2,50\"", de).text(), "2,50");
  // In a comma format "2.50" is neither a decimal number nor a grouped one
  EXPECT_EQ(cell("2.50", de), csv_cell::of_text("2.50"));
  EXPECT_EQ(cell("1.234", de).text(), "1234");
  EXPECT_EQ(cell("1.234", de).decimal_value().scale(), 0);
}

TEST(csv_reader, read_finds_tables_by_name) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "bd_csv_reader_test";
  std::filesystem::create_directories(root / "tables");
  std::ofstream(root / "tables" / "value.csv", std::ios::binary) << "\xEF\xBB\xBF" "code,type,value\r\nspeed,f,2.50\r\n";
  const std::string old_root = eng::asset_root();
  eng::set_asset_root(root.string());
  eng::set_number_format_override(inv);

  static std::vector<std::string> lines;
  lines.clear();
  eng::set_log_sink([](std::string_view l) { lines.emplace_back(l); });
  eng::set_log_quiet(true);
  const csv_table t = CSVReader::Read("value");
  const csv_table missing = CSVReader::Read("nope");
  eng::set_log_sink(nullptr);
  eng::set_log_quiet(false);
  eng::set_asset_root(old_root);
  eng::set_number_format_override(std::nullopt);
  std::filesystem::remove_all(root);

  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].at("code").text(), "speed");  // the byte-order mark is not part of the first name
  EXPECT_EQ(t[0].at("value").text(), "2.50");
  EXPECT_TRUE(missing.empty());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("tables/nope.csv"), std::string::npos);
}
