// The scores database: committed rows, best values both ways, texts bound as values, a damaged file
// set aside, and every score the client reported surviving kill -9.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/text_asset.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/game_services.h"
#include "engine/platform/game_services_client.h"
#include "engine/platform/score_store.h"
#include "tests/support/kill_while_writing.h"

namespace {

namespace fs = std::filesystem;

// Exercises the score store on a real database file in a temporary folder named after the process
// id. The folder is wiped before and after each test, so all of them can use the same path and
// still start empty. Most tests open a store, write and read back; persistence is checked by
// opening the path a second time. The last test writes from a child process through the game
// services client, kills it, and counts the surviving rows from the parent.
class scores : public ::testing::Test {
 protected:
  scores() : dir(fs::temp_directory_path() / ("bd_scores_" + std::to_string(::getpid()))) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "scores.sqlite3").string();
    eng::set_log_quiet(true);
  }
  ~scores() override {
    eng::set_log_quiet(false);
    fs::remove_all(dir);
  }
  fs::path dir;
  std::string path;
};

TEST_F(scores, rows_persist_and_the_best_depends_on_the_board_order) {
  {
    // The inner scope destroys this store, so the reads below come from a newly opened one and not
    // from its memory.
    auto s = eng::open_score_store(path);
    for (std::int64_t v : {30500, 28250, 41000}) ASSERT_TRUE(s->add({"timeboard00000010x", v, 1}));
    ASSERT_TRUE(s->add({"clearboard0000000x", 12, 2}));
    ASSERT_TRUE(s->add({"clearboard0000000x", 9, 3}));
  }
  auto s = eng::open_score_store(path);
  // With true the lowest value is best, as for times; with false the highest. Of 30500, 28250 and
  // 41000 that gives 28250 and 41000.
  EXPECT_EQ(s->best("timeboard00000010x", true), 28250);
  EXPECT_EQ(s->best("timeboard00000010x", false), 41000);
  EXPECT_EQ(s->best("clearboard0000000x", false), 12);
  EXPECT_EQ(s->count("timeboard00000010x"), 3);
  EXPECT_FALSE(s->best("none", true).has_value());
}

TEST_F(scores, texts_are_values_never_sql) {
  auto s = eng::open_score_store(path);
  // Pasted into a statement, the quote would end the literal and the rest would run as SQL.
  const std::string nasty = "x'); DROP TABLE scores; --";
  ASSERT_TRUE(s->add({nasty, 5, 1}));
  ASSERT_TRUE(s->add({"plain", 7, 1}));
  EXPECT_EQ(s->best(nasty, true), 5);
  EXPECT_EQ(s->best("plain", true), 7);
  EXPECT_TRUE(s->unlock(nasty, 1));
  EXPECT_TRUE(s->unlocked(nasty));
  // "x" is what would be left of the text if it were cut at its quote.
  EXPECT_FALSE(s->unlocked("x"));
}

TEST_F(scores, an_unlock_is_kept_once) {
  auto s = eng::open_score_store(path);
  EXPECT_TRUE(s->unlock("first_clear", 10));
  // Unlocking again still returns true: a repeat is not a failure.
  EXPECT_TRUE(s->unlock("first_clear", 20));
  EXPECT_TRUE(s->unlocked("first_clear"));
}

TEST_F(scores, a_damaged_file_is_set_aside_and_a_fresh_store_starts) {
  // The temporary stream closes at the end of the statement, so all 4096 bytes are on disk before
  // the store opens the file.
  std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a');
  auto s = eng::open_score_store(path);
  ASSERT_TRUE(s->add({"b", 1, 1}));
  EXPECT_EQ(s->best("b", true), 1);
  int aside = 0;
  for (auto& e : fs::directory_iterator(dir))
    aside += e.path().filename().string().find(".damaged-") != std::string::npos;
  EXPECT_EQ(aside, 1);
}

TEST(scores_path, beside_the_preference_store) {
  EXPECT_EQ(eng::scores_path_beside("/home/p/.local/share/bumpdrive/prefs.sqlite3"),
            "/home/p/.local/share/bumpdrive/scores.sqlite3");
  EXPECT_EQ(eng::scores_path_beside(":memory:"), ":memory:");
  EXPECT_EQ(eng::scores_path_beside(""), ":memory:");
}

TEST_F(scores, every_reported_score_survives_kill_9) {
  const kill_test::outcome o = kill_test::kill_while_writing(
      [this](int fd) {
        // The game's own path: the client's reports to the boards "10" and "clear".
        eng::set_asset_root(BD_SOURCE_ASSETS);
        // The path is set before the runtime and the client exist, so the client's rows go to this
        // test's file.
        eng::set_scores_path(path);
        eng::runtime rt;
        eng::game_services& c = eng::the_game_services();
        c.signed_in = true;
        for (std::int64_t i = 0; i < 10'000'000; ++i) {
          c.report_score(i, i % 2 ? "10" : "clear");
          // After report i the client must have counted i + 1; otherwise the child exits by itself
          // and the check for the kill fails.
          if (c.reports != i + 1) std::_Exit(1);
          // Reported only once committed.
          kill_test::report(fd, i);
        }
      },
      1500);
  ASSERT_TRUE(o.killed) << "the child ended before the kill";
  ASSERT_TRUE(o.in_order);
  const std::int64_t last = o.last;
  eng::set_asset_root(BD_SOURCE_ASSETS);
  eng::game_services_settings settings;
  ASSERT_TRUE(eng::parse_game_services_settings(*eng::read_text_asset("services/game_services.settings"), settings));
  // Rows are stored under the board's id, not its name, so the names are translated through the
  // settings.
  const std::string time_id = settings.board("10")->id, clear_id = settings.board("clear")->id;
  auto s = eng::open_score_store(path);
  const std::int64_t kept = s->count(time_id) + s->count(clear_id);
  // Reports count from 0, so a last report of 99 means at least 100 rows. A kill between a commit
  // and its report leaves 101, the upper limit below.
  EXPECT_GE(kept, last + 1) << "every reported row is there";
  EXPECT_LE(kept, last + 2) << "at most the one row committed before its report";
  // Even numbers went to "clear" and odd ones to "10", so the lowest values, 0 and 1, are also the
  // first rows written.
  EXPECT_EQ(s->best(clear_id, true), 0);
  EXPECT_EQ(s->best(time_id, true), 1);
}

}  // namespace
