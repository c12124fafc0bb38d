// The skin catalogue read from its table, and when a claim is waiting.
#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "src/skins/skin.h"
#include "tests/skins/skin_fixture.h"

namespace {

using catalogue = skin_fixture;

// Six rows follow the header, and the empty line, the row without a code and the second basic drop
// out, which leaves three. The code 007 is read as a number and comes back as "7".
TEST_F(catalogue, blank_and_repeated_codes_are_left_out_and_codes_read_in_text_form) {
  table("code,prodType,prodValue\nbasic,b,0\n\n007,s,3\nbasic,s,9\n,t,0\nufo,t,0\n");
  ASSERT_EQ(skin_manager::ar_skin.size(), 3u);
  EXPECT_EQ(skin_manager::code(0), "basic");
  EXPECT_EQ(skin_manager::code(1), "7");
  EXPECT_EQ(skin_manager::code(2), "ufo");
  // An index past either end gives an empty code instead of failing.
  EXPECT_EQ(skin_manager::code(3), "");
  EXPECT_EQ(skin_manager::code(-1), "");
  // The repeated code keeps the first row's kind.
  EXPECT_EQ(skin_manager::prodType(0), "b");
  EXPECT_TRUE(logged("code 'basic' repeats"));

  // The state is stored under the code's text form, so the row written as 007 uses the key skin_7.
  skin_manager::set_state(1, 2);
  EXPECT_EQ(eng::prefs().get_int("skin_7", -1), 2);
  EXPECT_EQ(skin_manager::state(1), 2);
}

// The value counts, not its spelling: 4.0 passes as 4, while 3.5, a word and an empty cell all
// give no stage.
TEST_F(catalogue, a_stage_needed_must_be_a_whole_number) {
  table("code,prodType,prodValue\na,s,4\nb,s,4.0\nc,s,3.5\nd,s,soon\ne,s,\n");
  EXPECT_EQ(skin_manager::stageNeeded(0), 4);
  EXPECT_EQ(skin_manager::stageNeeded(1), 4);
  EXPECT_EQ(skin_manager::stageNeeded(2), std::nullopt);
  EXPECT_EQ(skin_manager::stageNeeded(3), std::nullopt);
  EXPECT_EQ(skin_manager::stageNeeded(4), std::nullopt);
  EXPECT_TRUE(logged("'c' has prodValue '3.5', not a whole number"));
  EXPECT_TRUE(logged("'d' has prodValue 'soon'"));
}

struct waiting_case {
  const char* csv;
  int best;
  bool waiting;
};

// bestStage is one past the last cleared stage, so a best of 5 makes a skin for stage 4 due but
// not one for stage 5.
TEST_F(catalogue, a_claim_waits_for_a_stage_strictly_below_the_best_and_never_for_a_starter) {
  const waiting_case cases[] = {
      {"code,prodType,prodValue\nbus,s,4\n", 5, true},
      {"code,prodType,prodValue\nbus,s,5\n", 5, false},
      {"code,prodType,prodValue\nbus,s,3\n", 1, false},
      {"code,prodType,prodValue\nbasic,b,0\n", 5, false},            // starters never count
      {"code,prodType,prodValue\nbus,s,3.5\nodd,s,x\n", 51, false},  // not whole: never due
      {"code,prodType,prodValue\nbus,s,49\n", 51, true},             // every stage cleared
  };
  for (const waiting_case& c : cases) {
    table(c.csv);
    // Drops the best stage and skin states of the case before, so every case starts with nothing
    // owned.
    store->delete_all();
    eng::prefs().set_int("bestStage", c.best);
    // This manager is in no scene and no frame starts it, so the time skin check is called by
    // hand.
    skin_manager m;
    m.checkTimeSkinNum();
    EXPECT_EQ(m.canUnlockSkin(), c.waiting) << c.csv << " best " << c.best;
  }
}

TEST_F(catalogue, an_owned_or_claimed_stage_skin_counts_only_until_it_is_owned) {
  table("code,prodType,prodValue\nbus,s,4\n");
  eng::prefs().set_int("bestStage", 5);
  skin_manager m;
  // State 1 is claimable but not yet owned and still counts; state 2 is owned and ends the wait.
  eng::prefs().set_int("skin_bus", 1);
  EXPECT_TRUE(m.canUnlockSkin());
  eng::prefs().set_int("skin_bus", 2);
  EXPECT_FALSE(m.canUnlockSkin());
}

TEST_F(catalogue, all_owns_every_skin) {
  table("code,prodType,prodValue\nbasic,b,0\nbus,s,40\nufo,t,0\n");
  skin_manager m;
  m.all();
  for (const char* c : {"basic", "bus", "ufo"}) EXPECT_EQ(stored(c), 2) << c;
}

TEST_F(catalogue, the_shipped_table_has_whole_stages_unique_codes_and_a_model_and_name_for_each) {
  // The root must change before load(), which reads the table from it.
  eng::set_asset_root(BD_SOURCE_ASSETS);
  skin_manager::load();
  const csv_table& t = skin_manager::ar_skin;
  EXPECT_GE(t.size(), 22u);
  EXPECT_FALSE(logged("table skin:")) << "every row loads cleanly";
  int kinds[3] = {0, 0, 0};
  for (int n = 0; n < int(t.size()); ++n) {
    const std::string k = skin_manager::prodType(n);
    // An unknown kind would also land in slot 2; the next check catches it.
    kinds[k == "b" ? 0 : k == "s" ? 1 : 2]++;
    EXPECT_TRUE(k == "b" || k == "s" || k == "t") << skin_manager::code(n);
    if (k == "s") {
      EXPECT_TRUE(skin_manager::stageNeeded(n)) << skin_manager::code(n);
    }
  }
  // Each row has its model and its name in every language of the text table.
  const csv_table texts = CSVReader::Read("localStr");
  // The loop below indexes rows 0 to 7, so a shorter table has to stop the test here.
  ASSERT_GE(texts.size(), 8u);
  for (int n = 0; n < int(t.size()); ++n) {
    const std::string code = skin_manager::code(n);
    const eng::object* model = eng::load_template("skin/" + code);
    ASSERT_NE(model, nullptr) << code;
    EXPECT_NE(model->get_component<skin>(), nullptr) << code;
    const std::string name = skin_manager::nameCode(n);
    EXPECT_FALSE(name.empty()) << code;
    for (std::size_t row = 0; row < 8; ++row) {
      auto it = texts[row].find(name);
      EXPECT_TRUE(it != texts[row].end() && !it->second.text().empty()) << code << " row " << row;
    }
  }
  EXPECT_GT(kinds[0], 0);
  EXPECT_GT(kinds[1], 0);
  EXPECT_GT(kinds[2], 1);
}

}  // namespace
