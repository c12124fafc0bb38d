// Writes the store cannot commit yet: another process holds the file's lock, or the file may only be
// read. None is dropped: they read back at once, and reach the file when it can take them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/prefs/pref_store.h"
#include "tests/prefs/db_tools_sqlite.h"
#include "tests/prefs/prefs_fixture.h"

namespace {

namespace fs = std::filesystem;
using prefs_test::prefs_fixture;

bool logged(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(prefs_fixture, a_write_under_a_held_lock_is_kept_read_back_and_written_once_the_lock_is_free) {
  auto s = eng::open_pref_store(path);
  s->set_int("bestStage", 3);
  prefs_test::write_lock lock(path);
  ASSERT_TRUE(lock.held());
  s->set_int("bestStage", 20);
  s->set_text("timeScore10", "23.40");
  s->remove("skin_a");
  EXPECT_EQ(s->get_int("bestStage", 1), 20);
  EXPECT_EQ(s->get_text("timeScore10", "0"), "23.40");
  EXPECT_EQ(s->pending_writes(), 3u);
  EXPECT_TRUE(logged(lines(), "could not write bestStage"));
  EXPECT_TRUE(logged(lines(), "kept and retried until the lock is free"));
  // A bounded wait while the lock stays held gives up without losing anything.
  EXPECT_FALSE(s->flush(0.3));
  EXPECT_EQ(s->get_int("bestStage", 1), 20);
  // Another reader still sees the file as it was.
  EXPECT_EQ(eng::open_pref_store(path)->get_int("bestStage", 1), 3);

  lock.release();
  EXPECT_TRUE(s->flush(5));
  EXPECT_EQ(s->pending_writes(), 0u);
  EXPECT_TRUE(logged(lines(), "wrote the waiting writes"));
  auto other = eng::open_pref_store(path);
  EXPECT_EQ(other->get_int("bestStage", 1), 20);
  EXPECT_EQ(other->get_text("timeScore10", "0"), "23.40");
}

TEST_F(prefs_fixture, waiting_writes_are_retried_by_later_operations_without_a_flush) {
  auto s = eng::open_pref_store(path);
  {
    prefs_test::write_lock lock(path);
    s->set_int("a", 1);
    s->delete_all();
    s->set_int("b", 2);
    EXPECT_FALSE(s->has("a"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(s->get_int("b", 0), 2);  // this read retries the backlog
  EXPECT_EQ(s->pending_writes(), 0u);
  EXPECT_EQ(eng::open_pref_store(path)->get_int("b", 0), 2);
}

TEST_F(prefs_fixture, a_store_closed_under_a_lock_that_frees_soon_still_writes_its_backlog) {
  {
    auto s = eng::open_pref_store(path);
    auto lock = std::make_unique<prefs_test::write_lock>(path);
    s->set_int("k", 7);
    std::thread freer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      lock->release();
    });
    s.reset();  // waits for the lock
    freer.join();
  }
  EXPECT_EQ(eng::open_pref_store(path)->get_int("k", 0), 7);
}

// Makes the file's lock files impossible (a folder where SQLite's shared-memory file goes): the store
// can only be read, as from a folder that may not be written.
TEST_F(prefs_fixture, a_store_that_can_only_be_read_shows_its_progress_and_says_once_it_cannot_save) {
  {
    auto s = eng::open_pref_store(path);
    s->set_int("bestStage", 20);
  }
  fs::create_directories(path + "-shm");
  prefs_test::captured_lines().clear();
  eng::pref_open_state state = eng::pref_open_state::ready;
  auto s = eng::open_pref_store(path, &state);
  // SQLite may take the file for writable until the first write.
  EXPECT_TRUE(state == eng::pref_open_state::read_only || state == eng::pref_open_state::ready);
  EXPECT_EQ(s->get_int("bestStage", 1), 20);
  s->set_int("bestStage", 21);
  s->set_int("option_sound", 0);
  EXPECT_EQ(s->get_int("bestStage", 1), 21);  // this run plays on with it
  EXPECT_FALSE(s->flush(1));
  EXPECT_EQ(s->pending_reason(), "the file is read-only");
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_NE(lines()[0].find("progress of this run cannot be saved"), std::string::npos) << lines()[0];
}

TEST_F(prefs_fixture, a_store_in_a_folder_that_may_not_be_written_is_read) {
  if (geteuid() == 0) GTEST_SKIP() << "folder permissions do not bind root";
  {
    auto s = eng::open_pref_store(path);
    s->set_int("bestStage", 20);
  }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  eng::pref_open_state state = eng::pref_open_state::ready;
  auto s = eng::open_pref_store(path, &state);
  EXPECT_EQ(state, eng::pref_open_state::read_only);
  EXPECT_EQ(s->get_int("bestStage", 1), 20);
  s.reset();
  fs::permissions(dir, fs::perms::owner_all);
}

}  // namespace
