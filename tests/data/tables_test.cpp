// The table owners: tuning values, the stage table, localised text, and the shipped tables.
#include <gtest/gtest.h>

#include "engine/platform/device_locale.h"
#include "engine/prefs/pref_store.h"
#include "src/data/localStr.h"
#include "src/data/stage_manager.h"
#include "src/data/value_manager.h"
#include "tests/support/runtime_fixture.h"

namespace {

csv_table parse(std::string_view text) { return CSVReader::Parse(text, eng::invariant_number_format()); }

TEST(value_manager_rows, types_defaults_and_skipped_rows) {
  // The type column picks the map a row goes into: i, f, d, s, b and l each have their own, and x
  // has none. Eleven data rows and the empty one after the final line break make the twelve
  // counted at the end.
  value_manager::load(parse("code,type,value\n"
                            "n,i,5\n"
                            "f,f,2.5\n"
                            "d,d,1.50\n"
                            "s,s,hello\n"
                            "yes,b,1\n"
                            "word,b,true\n"
                            "big,l,9000000000\n"
                            "odd,x,1\n"
                            "nothing,i,\n"
                            "bad,i,12abc\n"
                            "n,i,7\n"));
  EXPECT_EQ(value_manager::getInt("n"), 5);  // the first row of a code wins
  EXPECT_FLOAT_EQ(value_manager::getFloat("f"), 2.5f);
  EXPECT_EQ(value_manager::getDecimal("d").text(eng::invariant_number_format()), "1.50");
  EXPECT_EQ(value_manager::getStr("s"), "hello");
  EXPECT_TRUE(value_manager::getBool("yes"));
  EXPECT_FALSE(value_manager::getBool("word"));  // only "1" is true
  EXPECT_EQ(value_manager::getLong("big"), 9000000000LL);
  // Absent codes, and codes of another type.
  EXPECT_EQ(value_manager::getInt("missing"), 0);
  // The fallback for a missing long is 1, unlike the 0 of the other numeric getters checked here.
  EXPECT_EQ(value_manager::getLong("missing"), 1);
  // "n" exists only as an integer, and a getter does not look in the maps of other types.
  EXPECT_FLOAT_EQ(value_manager::getFloat("n"), 0);
  EXPECT_EQ(value_manager::getInt("odd"), 0);
  // "12abc" is refused as a whole; its leading digits are not taken as 12.
  EXPECT_EQ(value_manager::getInt("bad"), 0);
  // Only the first "n" is stored: the empty value, the malformed one and the repeated code add no
  // entry.
  EXPECT_EQ(value_manager::dic_int.size(), 1u);
  EXPECT_EQ(value_manager::ar.size(), 12u);  // the final empty line is a row, skipped by the maps
}

TEST(value_manager_rows, decimals_written_with_a_point_read_under_a_comma_locale) {
  const eng::number_format comma{",", "."};
  // In this format the reader leaves "2.5" and "48.00" as text, because a point there needs three
  // digits after it. The loader must therefore read them again with a decimal point, while the
  // quoted "1,5" is already a number in the comma format.
  value_manager::load(CSVReader::Parse("code,type,value\nf,f,2.5\nd,d,48.00\nc,f,\"1,5\"\n", comma));
  EXPECT_FLOAT_EQ(value_manager::getFloat("f"), 2.5f);
  EXPECT_FLOAT_EQ(value_manager::getFloat("c"), 1.5f);
  EXPECT_EQ(value_manager::getDecimal("d").text(eng::invariant_number_format()), "48.00");
}

TEST(stage_manager_rows, rows_by_code) {
  stage_manager::load(parse("code,name\n1,First\n2,Second\n"));
  EXPECT_EQ(stage_manager::cell("2", "name"), "Second");
  EXPECT_EQ(stage_manager::cell("9", "name"), "");
  // Two stages and the empty row that the final line break produces.
  EXPECT_EQ(stage_manager::ar_stage.size(), 3u);
}

class local_text : public runtime_fixture {
 protected:
  // `set_prefs` gets a raw pointer while this fixture keeps ownership. The destructor body takes
  // it back before the `store` member is freed.
  local_text() : store(eng::open_pref_store(":memory:")) {
    eng::set_prefs(store.get());
    // Row index equals language number, not counting the header: 0 is Korean and 1 English. The
    // table is kept short and uneven on purpose of the lookups below, with "r2" filling only the
    // first column.
    localStr::ar_str = parse("ok,two,num\n"
                             "ko_ok,하나/n둘,1\n"
                             "en_ok,one/ntwo,007\n"
                             "r2\n"
                             "r3,x,y\n");
  }
  ~local_text() override {
    eng::set_prefs(nullptr);
    eng::set_language_override(std::nullopt);
  }
  std::unique_ptr<eng::pref_store> store;
};

TEST_F(local_text, language_rows_follow_device_or_stored_choice) {
  struct row {
    const char* device;
    int expected;
  };
  // Languages without a row of their own, such as fr, use English. Chinese is split by script or
  // region: zh-CN and zh-Hans give 6, zh-TW and zh-Hant-HK give 7.
  for (row r : {row{"ko-KR", 0}, row{"en-US", 1}, row{"fr", 1}, row{"ja", 5}, row{"zh-CN", 6}, row{"zh-Hans", 6},
                row{"zh-TW", 7}, row{"zh-Hant-HK", 7}}) {
    eng::set_language_override(std::string(r.device));
    localStr::checkCountryNum();
    EXPECT_EQ(localStr::languageNum, r.expected) << r.device;
  }
  // A stored choice goes before the device language, which is still zh-Hant-HK from the loop and
  // would give 7.
  eng::prefs().set_int("lang", 3);
  localStr::checkCountryNum();
  EXPECT_EQ(localStr::languageNum, 3);
  // A stored -1 counts as no choice, so the device language decides again.
  eng::prefs().set_int("lang", -1);
  eng::set_language_override(std::string("ja"));
  localStr::checkCountryNum();
  EXPECT_EQ(localStr::languageNum, 5);
}

TEST_F(local_text, lookups_break_lines_and_say_none_when_missing) {
  localStr::languageNum = 1;
  // The tables write a line break as the two characters "/n", which the lookup replaces with a
  // real one.
  EXPECT_EQ(localStr::getStr("two"), "one\ntwo");
  // The reader has already typed "007" as an integer, so its text form is "7".
  EXPECT_EQ(localStr::getStr("num"), "7");
  EXPECT_EQ(localStr::getStr("nope"), "#none");
  localStr::languageNum = 2;
  EXPECT_EQ(localStr::getStr("ok"), "r2");
  EXPECT_EQ(localStr::getStr("two"), "#none");  // a short line lacks the later codes
  localStr::languageNum = 40;
  EXPECT_EQ(localStr::getStr("ok"), "en_ok");  // beyond the table: English
}

TEST(shipped_tables, every_language_has_every_text_and_the_catalogues_are_complete) {
  eng::set_asset_root(BD_SOURCE_ASSETS);
  const csv_table texts = CSVReader::Read("localStr");
  ASSERT_GE(texts.size(), 8u);
  const std::size_t codes = texts[0].size();
  EXPECT_GE(codes, 30u);
  // Only the eight language rows are checked; an empty row from a final line break would fail the
  // size comparison.
  for (std::size_t r = 0; r < 8; ++r) {
    // A short line yields fewer cells, so comparing sizes with row 0 finds a text missing at its
    // end.
    EXPECT_EQ(texts[r].size(), codes) << "row " << r;
    for (auto& [code, cell] : texts[r]) EXPECT_FALSE(cell.text().empty()) << "row " << r << " " << code;
  }
  EXPECT_EQ(texts[0].at("ok").text(), "확인");
  EXPECT_EQ(texts[5].at("ok").text(), "OK");

  const csv_table skins = CSVReader::Read("skin");
  int kinds[3] = {0, 0, 0};
  for (auto& row : skins) {
    // Empty lines are rows as well. The test for the column comes first because `at` throws on an
    // absent key.
    if (!row.count("code") || row.at("code").text().empty()) continue;
    const std::string k = row.at("prodType").text();
    kinds[0] += k == "b";
    kinds[1] += k == "s";
    kinds[2] += k == "t";
    if (k == "s") {
      EXPECT_TRUE(row.at("prodValue").is_int());
      EXPECT_LT(row.at("prodValue").int_value(), 50);
    }
  }
  EXPECT_GE(kinds[0] + kinds[1] + kinds[2], 16);
  EXPECT_GE(kinds[0], 2);
  EXPECT_GE(kinds[1], 5);
  EXPECT_GE(kinds[2], 4);

  const csv_table stages = CSVReader::Read("stage");
  // A set merges repeated codes, so the size below counts distinct stages and not rows.
  std::set<std::string> stage_codes;
  for (auto& row : stages)
    if (row.count("code") && !row.at("code").text().empty()) stage_codes.insert(row.at("code").text());
  EXPECT_EQ(stage_codes.size(), 50u);
  EXPECT_TRUE(stage_codes.count("1") && stage_codes.count("50"));

  // With all six maps filled, the shipped table has at least one usable row of each type.
  value_manager::load(CSVReader::Read("value"));
  EXPECT_FALSE(value_manager::dic_int.empty());
  EXPECT_FALSE(value_manager::dic_float.empty());
  EXPECT_FALSE(value_manager::dic_decimal.empty());
  EXPECT_FALSE(value_manager::dic_string.empty());
  EXPECT_FALSE(value_manager::dic_bool.empty());
  EXPECT_FALSE(value_manager::dic_long.empty());
}

}  // namespace
