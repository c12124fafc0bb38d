/*
 * Puts a damaged, foreign or impossible file where the store should be, opens it, and checks the
 * values, the log and the files left behind. Two tables of cases feed two suites with opposite
 * rules: an unreadable file is moved aside and replaced, while a readable database of another
 * layout stays as it is and a memory store serves instead. In both, the file's bytes are read
 * before the store opens and compared after it has closed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "engine/prefs/pref_store.h"
#include "tests/prefs/db_tools_sqlite.h"
#include "tests/prefs/prefs_fixture.h"

namespace {

namespace fs = std::filesystem;
using prefs_test::prefs_fixture;

// A file that can't be opened reads as an empty string.
std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_file(const fs::path& p, const std::string& bytes) {
  // The unnamed stream closes at the end of this statement, so the bytes are in the file before
  // anything reads it.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
std::string random_bytes(std::size_t n, unsigned seed) {
  // A fixed seed gives the same bytes on each run, so a failing case can be repeated.
  std::mt19937 gen(seed);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen());
  return out;
}

// A closed store of several pages, its WAL folded into the main file.
void make_store(const std::string& path) {
  // The store closes as this function returns, so callers can read or cut the file straight away.
  // The texts alone take 200 * 200 = 40,000 bytes, nearly ten pages of 4096, so the offsets used
  // by the cases below lie inside the file.
  auto s = eng::open_pref_store(path);
  for (int i = 0; i < 200; ++i) s->set_text("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

// Files in dir that the store was moved to: its main file, and those ending in suffix.
std::vector<fs::path> moved_files(const fs::path& dir, const std::string& suffix = "") {
  auto ends_with = [](const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  std::vector<fs::path> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (name.rfind("prefs.sqlite3.corrupt-", 0) != 0) continue;
    const bool sidecar = ends_with(name, "-wal") || ends_with(name, "-shm") || ends_with(name, "-journal");
    // Without a suffix only main files count, so a moved -wal, -shm or -journal file is passed
    // over; with one, only names ending in it count.
    if (suffix.empty() ? !sidecar : ends_with(name, suffix)) out.push_back(e.path());
  }
  return out;
}

// One way to prepare the file at path before the store opens it. PrintTo makes GoogleTest show the
// case's name in its messages instead of the struct's raw bytes.
struct bad_case {
  const char* name;
  std::function<void(const std::string& path)> make;
  friend void PrintTo(const bad_case& c, std::ostream* os) { *os << c.name; }
};

const bad_case k_bad_files[] = {
    {"random_bytes", [](const std::string& p) { write_file(p, random_bytes(5000, 1)); }},
    {"one_byte", [](const std::string& p) { write_file(p, "x"); }},
    {"text_file", [](const std::string& p) { write_file(p, "bestStage=12\ncurrentSkin=3\n"); }},
    {"header_only",
     [](const std::string& p) {
       make_store(p);
       // SQLite's file header is 100 bytes long, so the header is whole while the pages it speaks
       // of are gone.
       write_file(p, read_file(p).substr(0, 100));
     }},
    {"truncated_mid_page",
     [](const std::string& p) {
       make_store(p);
       // Keeps the first page and 1500 bytes of the second.
       write_file(p, read_file(p).substr(0, 4096 + 1500));
     }},
    {"scribbled_page",
     [](const std::string& p) {
       make_store(p);
       std::string bytes = read_file(p);
       // Overwrites the start of the second page and leaves the first, with the file header,
       // intact.
       bytes.replace(4096, 300, random_bytes(300, 2));
       write_file(p, bytes);
     }},
};

// Readable databases that are not a store of this layout: another program's, or a later version's.
const bad_case k_foreign_files[] = {
    {"foreign_database",
     [](const std::string& p) {
       ASSERT_TRUE(prefs_test::run_sql(p, "CREATE TABLE scores (name TEXT, points INTEGER); "
                                          "INSERT INTO scores VALUES ('a', 3);"));
     }},
    {"prefs_table_of_other_columns",
     [](const std::string& p) {
       // A matching table name must not be enough: the test expects the default of 1 for
       // bestStage, not the 12 stored here.
       ASSERT_TRUE(prefs_test::run_sql(p, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); "
                                          "INSERT INTO prefs VALUES ('bestStage', 12);"));
     }},
    {"later_store_version",
     [](const std::string& p) {
       make_store(p);
       // The rows stay as make_store wrote them, so the version number is the only ground for
       // refusing this file.
       ASSERT_TRUE(prefs_test::run_sql(p, "PRAGMA user_version = 2"));
     }},
};

class bad_store_file : public prefs_fixture, public testing::WithParamInterface<bad_case> {};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(prefs, bad_store_file, testing::ValuesIn(k_bad_files),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_P(bad_store_file, is_kept_aside_and_a_fresh_store_starts) {
  GetParam().make(path);
  // A leftover WAL of the bad file must travel with it, never be replayed into the fresh store.
  write_file(path + "-wal", random_bytes(1000, 3));
  const std::string bytes = read_file(path);
  const std::string wal_bytes = read_file(path + "-wal");
  // Counted after the file is made, so that lines logged while making it stay out of the
  // difference.
  const std::size_t lines_before_open = lines().size();

  {
    auto s = eng::open_pref_store(path);
    // The default comes back because nothing is carried over from the bad file, not even in the
    // text case, which mentions a bestStage of 12.
    EXPECT_EQ(s->get_int("bestStage", 1), 1);
    s->set_int("bestStage", 4);
    EXPECT_EQ(s->get_int("bestStage", 1), 4);
  }
  ASSERT_EQ(lines().size() - lines_before_open, 1u);
  const std::string& line = lines().back();
  EXPECT_NE(line.find("[prefs]"), std::string::npos) << line;
  EXPECT_NE(line.find("is not a readable store"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  EXPECT_LT(line.size(), 400u) << line;

  const auto moved = moved_files(dir);
  const auto moved_wal = moved_files(dir, "-wal");
  ASSERT_EQ(moved.size(), 1u);
  ASSERT_EQ(moved_wal.size(), 1u);
  // SQLite finds a WAL by adding -wal to the main file's name, so the moved pair must share one
  // name to stay together.
  EXPECT_EQ(moved_wal[0].string(), moved[0].string() + "-wal");
  EXPECT_NE(line.find(moved[0].filename().string()), std::string::npos) << line;
  EXPECT_EQ(read_file(moved[0]), bytes);
  EXPECT_EQ(read_file(moved_wal[0]), wal_bytes);

  // The fresh store is a good one: it opens quietly and kept the new value.
  auto again = eng::open_pref_store(path);
  EXPECT_EQ(again->get_int("bestStage", 1), 4);
  // key0 is in the files built by make_store; its absence shows that the store began empty.
  EXPECT_FALSE(again->has("key0"));
  EXPECT_EQ(lines().size() - lines_before_open, 1u);
  EXPECT_EQ(prefs_test::integrity_check(path), "ok");
}

class foreign_store_file : public prefs_fixture, public testing::WithParamInterface<bad_case> {};
INSTANTIATE_TEST_SUITE_P(prefs, foreign_store_file, testing::ValuesIn(k_foreign_files),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_P(foreign_store_file, is_left_untouched_and_a_memory_store_stands_in) {
  GetParam().make(path);
  const std::string bytes = read_file(path);
  // Starts as a different value, so that refused can only have come from the call.
  eng::pref_open_state state = eng::pref_open_state::ready;
  {
    auto s = eng::open_pref_store(path, &state);
    EXPECT_EQ(s->get_int("bestStage", 1), 1);
    // This write goes to the memory store; the comparison of bytes below shows that it never
    // reached the file.
    s->set_int("bestStage", 4);
    EXPECT_EQ(s->get_int("bestStage", 1), 4);
  }
  EXPECT_EQ(state, eng::pref_open_state::refused);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_NE(lines()[0].find("is not a preference store of this game"), std::string::npos) << lines()[0];
  EXPECT_NE(lines()[0].find("left untouched"), std::string::npos) << lines()[0];
  EXPECT_TRUE(moved_files(dir).empty());
  EXPECT_EQ(read_file(path), bytes);
  // Reading a WAL database leaves an empty WAL beside it at most.
  EXPECT_TRUE(!fs::exists(path + "-wal") || fs::file_size(path + "-wal") == 0);
}

// A file with many broken pages: the integrity check finds dozens of problems, the log gives one line.
TEST_F(prefs_fixture, a_badly_damaged_store_is_named_in_one_short_line) {
  make_store(path);
  std::string bytes = read_file(path);
  // Starts at page 1, the second one, so the header survives and the file still looks like a
  // database. Each later whole page gets 64 random bytes from its ninth byte on, at 4104 to 4167
  // for the first of them, seeded by its number so that the damage differs.
  for (std::size_t page = 1; page * 4096 + 4096 <= bytes.size(); ++page)
    bytes.replace(page * 4096 + 8, 64, random_bytes(64, unsigned(page)));
  write_file(path, bytes);
  eng::pref_open_state state = eng::pref_open_state::ready;
  auto s = eng::open_pref_store(path, &state);
  // Damage behind a good header also counts as unreadable: the store is replaced, not refused.
  EXPECT_EQ(state, eng::pref_open_state::replaced);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_EQ(lines()[0].find('\n'), std::string::npos) << lines()[0];
  EXPECT_LT(lines()[0].size(), 400u) << lines()[0];
}

TEST_F(prefs_fixture, an_empty_file_becomes_a_store_quietly) {
  write_file(path, "");
  // The temporary store closes at the end of the statement, so the next line reads the value from
  // the file. SQLite takes a file of zero length as a new, empty database.
  eng::open_pref_store(path)->set_int("k", 2);
  EXPECT_EQ(eng::open_pref_store(path)->get_int("k", 0), 2);
  EXPECT_TRUE(moved_files(dir).empty());
  EXPECT_TRUE(lines().empty());
}

// Places where no store file can live: the game carries on with a memory store.
TEST_F(prefs_fixture, an_unusable_place_falls_back_to_memory) {
  write_file(dir / "plain_file", "x");
  fs::create_directories(dir / "a_folder");
  // The first two paths need a plain file to act as a folder, directly and one level deeper; the
  // third names a folder as the store file itself.
  const std::string places[] = {(dir / "plain_file" / "prefs.sqlite3").string(),
                                (dir / "plain_file" / "deeper" / "prefs.sqlite3").string(),
                                (dir / "a_folder").string()};
  for (const std::string& place : places) {
    const std::size_t before = lines().size();
    auto s = eng::open_pref_store(place);
    ASSERT_NE(s, nullptr);
    s->set_int("k", 9);
    s->set_text("t", "v");
    EXPECT_EQ(s->get_int("k", 0), 9) << place;
    EXPECT_EQ(s->get_text("t", ""), "v") << place;
    ASSERT_EQ(lines().size() - before, 1u) << place;
    EXPECT_NE(lines().back().find("using a memory store"), std::string::npos) << lines().back();
  }
  // The failed attempts must leave no trace: the plain file keeps its byte and the folder stays
  // empty.
  EXPECT_EQ(read_file(dir / "plain_file"), "x");
  EXPECT_TRUE(fs::is_directory(dir / "a_folder"));
  EXPECT_TRUE(fs::is_empty(dir / "a_folder"));
}

}  // namespace
