/*
 * Checks the preference store through its interface, on fresh stores. The parameterised tests take
 * theirs from open(), so one body runs against a file in the fixture's scratch folder and against
 * memory; the rest cover reopening, folder creation, the store behind prefs() and the default
 * path. Several tests end by requiring lines() to be empty, so a call that works but logs still
 * fails. The store set for prefs() and the environment outlive a test, so the tests that change
 * them reset them before returning.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "engine/prefs/pref_store.h"
#include "tests/prefs/prefs_fixture.h"

namespace {

using prefs_test::prefs_fixture;
using namespace std::string_literals;

// Keys and values the store must keep byte for byte: outside input, unicode, quotes and SQL-looking text.
const std::string k_odd_keys[] = {
    "bestStage",
    "",
    "skin_\xEC\x8A\xA4\xED\x82\xA8",  // skin_스킨
    "timeScore10 \xF0\x9F\x9A\x97",    // a car emoji
    "k'); DROP TABLE prefs; --",
    "\"quoted\" 'single' `back`",
    "100% _under_ *star* ?1 :name @at $d",
    "nul\0inside"s,
    "new\nline\ttab",
};

struct int_case {
  std::string key;
  std::int32_t value;
};
struct text_case {
  std::string key;
  std::string value;
};

// Written to the same store as k_texts and k_odd_keys before anything is read back, so a key must
// not appear in two of the tables: the later write would replace the earlier value.
const int_case k_ints[] = {
    {"zero", 0},
    {"minus", -1},
    {"min", std::numeric_limits<std::int32_t>::min()},
    {"max", std::numeric_limits<std::int32_t>::max()},
    {"stage", 51},
};
const text_case k_texts[] = {
    {"empty", ""},
    {"timeScore10", "23.40"},
    {"unicode", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8F\x81"},
    {"sql", "'); DELETE FROM prefs; SELECT ('"},
    {"nul_text", "a\0b\0"s},
    {"long", std::string(100000, 'x')},
};

// Every behaviour of the interface, run on a file store and on a memory store.
class pref_store_kinds : public prefs_fixture, public testing::WithParamInterface<bool> {
 protected:
  std::unique_ptr<eng::pref_store> open() { return eng::open_pref_store(GetParam() ? path : ":memory:"); }
};

// The suffixes end up in the fixture's folder name, which keeps the file run and the memory run in
// separate folders.
INSTANTIATE_TEST_SUITE_P(prefs, pref_store_kinds, testing::Values(true, false),
                         [](const auto& p) { return p.param ? "file"s : "memory"s; });

TEST_P(pref_store_kinds, values_round_trip_verbatim) {
  auto s = open();
  for (const auto& c : k_ints) s->set_int(c.key, c.value);
  for (const auto& c : k_texts) s->set_text(c.key, c.value);
  // Each odd key holds a value of its own, so that two keys the store confused would show.
  auto value_of = [](std::size_t i) { return k_odd_keys[i] + "=" + char('a' + i); };
  for (std::size_t i = 0; i < std::size(k_odd_keys); ++i) s->set_text(k_odd_keys[i], value_of(i));
  // Neither default, 7 or "def", is among the stored values, so a lost key cannot pass for a good
  // read.
  for (const auto& c : k_ints) EXPECT_EQ(s->get_int(c.key, 7), c.value) << c.key;
  for (const auto& c : k_texts) EXPECT_EQ(s->get_text(c.key, "def"), c.value) << c.key;
  for (std::size_t i = 0; i < std::size(k_odd_keys); ++i) {
    EXPECT_TRUE(s->has(k_odd_keys[i])) << k_odd_keys[i];
    EXPECT_EQ(s->get_text(k_odd_keys[i], "def"), value_of(i)) << k_odd_keys[i];
  }
  // Keys that differ only after a NUL byte or by case stay apart.
  EXPECT_FALSE(s->has("nul"s));
  EXPECT_FALSE(s->has("beststage"));
  EXPECT_TRUE(lines().empty());
}

TEST_P(pref_store_kinds, absent_keys_give_the_default_and_reads_write_nothing) {
  auto s = open();
  EXPECT_EQ(s->get_int("lang", -1), -1);
  EXPECT_EQ(s->get_text("timeScore20", "0"), "0");
  // Asked after the reads on purpose: a get that stored its default would make the key exist here.
  EXPECT_FALSE(s->has("lang"));
  EXPECT_FALSE(s->has("timeScore20"));
}

TEST_P(pref_store_kinds, a_key_holds_one_type_and_a_set_of_the_other_replaces_it) {
  auto s = open();
  s->set_int("k", 5);
  EXPECT_EQ(s->get_text("k", "def"), "def");
  EXPECT_EQ(s->get_int("k", 0), 5);
  s->set_text("k", "12");
  // The text "12" is not parsed as a number: the int read gives its default, -3, as if the key
  // were absent.
  EXPECT_EQ(s->get_int("k", -3), -3);
  EXPECT_EQ(s->get_text("k", "def"), "12");
  s->set_int("k", 8);
  EXPECT_EQ(s->get_text("k", "def"), "def");
  EXPECT_EQ(s->get_int("k", 0), 8);
}

TEST_P(pref_store_kinds, remove_takes_one_key_and_delete_all_takes_every_key) {
  auto s = open();
  s->set_int("a", 1);
  s->set_text("b", "2");
  s->set_int("c", 3);
  s->remove("a");
  s->remove("absent");
  EXPECT_FALSE(s->has("a"));
  EXPECT_EQ(s->get_int("a", -1), -1);
  EXPECT_TRUE(s->has("b"));
  s->delete_all();
  EXPECT_FALSE(s->has("b"));
  EXPECT_FALSE(s->has("c"));
  s->set_int("a", 4);
  EXPECT_EQ(s->get_int("a", 0), 4);
  EXPECT_TRUE(lines().empty());
}

TEST_F(prefs_fixture, a_file_store_keeps_its_values_across_reopening) {
  {
    auto s = eng::open_pref_store(path);
    s->set_int("bestStage", 12);
    s->set_text("lastSkinTime", "638400000000000000");
    s->set_int("gone", 1);
    s->remove("gone");
  }
  auto s = eng::open_pref_store(path);
  EXPECT_EQ(s->get_int("bestStage", 1), 12);
  EXPECT_EQ(s->get_text("lastSkinTime", ""), "638400000000000000");
  EXPECT_FALSE(s->has("gone"));
  EXPECT_TRUE(lines().empty());
}

TEST_F(prefs_fixture, a_memory_store_lives_as_long_as_its_object) {
  auto a = eng::open_pref_store(":memory:");
  auto b = eng::open_pref_store(":memory:");
  a->set_int("k", 1);
  EXPECT_FALSE(b->has("k"));
  // The new store is opened before the assignment destroys the old one, so for a moment both
  // exist; the new one must still start empty.
  a = eng::open_pref_store(":memory:");
  EXPECT_FALSE(a->has("k"));
}

TEST_F(prefs_fixture, the_folder_of_a_new_store_is_created) {
  const std::string deep = (dir / "a" / "b" / "prefs.sqlite3").string();
  // The temporary store is closed at the end of this statement, so the next line reads the value
  // from the file.
  eng::open_pref_store(deep)->set_int("k", 3);
  EXPECT_EQ(eng::open_pref_store(deep)->get_int("k", 0), 3);
  EXPECT_TRUE(lines().empty());
}

TEST_F(prefs_fixture, prefs_is_a_memory_store_until_one_is_set) {
  eng::set_prefs(nullptr);
  eng::prefs().set_int("k", 1);
  EXPECT_EQ(eng::prefs().get_int("k", 0), 1);
  auto mine = eng::open_pref_store(":memory:");
  eng::set_prefs(mine.get());
  EXPECT_EQ(&eng::prefs(), mine.get());
  EXPECT_FALSE(eng::prefs().has("k"));
  // set_prefs was given a bare pointer to the store mine owns, so it is cleared before mine goes
  // out of scope; the earlier memory store then answers again with its 1.
  eng::set_prefs(nullptr);
  EXPECT_EQ(eng::prefs().get_int("k", 0), 1);
  EXPECT_TRUE(lines().empty());
}

TEST(default_pref_path, follows_xdg_data_home_then_home) {
  // An empty optional means the variable is unset, which differs from set but empty. Only an
  // absolute XDG path is used; relative, empty and unset ones fall back to HOME, and with neither
  // the file goes in the current directory.
  struct env_case {
    std::optional<std::string> xdg, home;
    std::string expected;
  };
  const env_case cases[] = {
      {"/data", "/home/p", "/data/bumpdrive/prefs.sqlite3"},
      {"relative/dir", "/home/p", "/home/p/.local/share/bumpdrive/prefs.sqlite3"},
      {"", "/home/p", "/home/p/.local/share/bumpdrive/prefs.sqlite3"},
      {std::nullopt, "/home/p", "/home/p/.local/share/bumpdrive/prefs.sqlite3"},
      {std::nullopt, std::nullopt, "./prefs.sqlite3"},
  };
  // Copies the value, since the pointer from getenv may not survive the later setenv and unsetenv
  // calls.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  auto put = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1);
    else unsetenv(name);
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
  for (const auto& c : cases) {
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    // EXPECT rather than ASSERT: a failed case must not return before the two variables are
    // restored below.
    EXPECT_EQ(eng::default_pref_path(), c.expected) << c.xdg.value_or("(unset)") << " " << c.home.value_or("(unset)");
  }
  put("XDG_DATA_HOME", xdg);
  put("HOME", home);
}

}  // namespace
