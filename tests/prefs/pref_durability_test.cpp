#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/prefs/db_tools_sqlite.h"
#include "tests/prefs/prefs_fixture.h"
#include "tests/support/kill_while_writing.h"

namespace {

using prefs_test::prefs_fixture;

std::string key_of(std::int32_t i) { return "k" + std::to_string(i); }

// The child's loop: each write committed, then its number reported through the pipe.
[[noreturn]] void write_until_killed(const std::string& path, int report_fd) {
  auto s = eng::open_pref_store(path);
  for (std::int32_t i = 0; i < 10'000'000; ++i) {
    // Ints and texts alternate so that both kinds of write are caught mid-way.
    if (i % 2) {
      s->set_text(key_of(i), std::to_string(i));
    } else {
      s->set_int(key_of(i), i);
    }
    kill_test::report(report_fd, i);
  }
  std::_Exit(0);
}

TEST_F(prefs_fixture, every_reported_write_survives_kill_9) {
  const kill_test::outcome o = kill_test::kill_while_writing([this](int fd) { write_until_killed(path, fd); }, 2000);
  ASSERT_TRUE(o.killed) << "the child ended before the kill";
  ASSERT_TRUE(o.in_order);
  ASSERT_EQ(o.first, 0);
  const std::int64_t last = o.last;

  EXPECT_EQ(prefs_test::integrity_check(path), "ok");
  auto s = eng::open_pref_store(path);
  std::int32_t lost = 0;
  for (std::int32_t i = 0; i <= std::int32_t(last); ++i) {
    const bool kept = i % 2 ? s->get_text(key_of(i), "") == std::to_string(i) : s->get_int(key_of(i), -1) == i;
    if (!kept) ++lost;
  }
  EXPECT_EQ(lost, 0) << "of " << last + 1 << " reported writes";
  EXPECT_TRUE(lines().empty()) << lines().front();
  EXPECT_EQ(prefs_test::integrity_check(path), "ok");
}

// The child's loop while another process may hold the file's lock: every write goes in at once (kept
// while the lock is held), and a number is reported once every write up to it is in the file.
[[noreturn]] void write_through_a_held_lock(const std::string& path, int report_fd) {
  auto s = eng::open_pref_store(path);
  for (std::int32_t i = 0; i < 10'000'000; ++i) {
    s->set_int(key_of(i), i);
    if (s->pending_writes() == 0) kill_test::report(report_fd, i);
  }
  std::_Exit(0);
}

TEST_F(prefs_fixture, writes_kept_under_another_writers_lock_reach_the_file_and_survive_kill_9) {
  { eng::open_pref_store(path)->set_int("made", 1); }
  // The lock is held by a process of its own (an SQLite connection must not cross a fork).
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t locker = fork();
  ASSERT_GE(locker, 0);
  if (locker == 0) {
    close(ready[0]);
    prefs_test::write_lock lock(path);
    const char held = lock.held() ? 1 : 0;
    if (write(ready[1], &held, 1) != 1) std::_Exit(1);
    // Longer than a write waits for a lock before it is kept for later.
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    std::_Exit(0);
  }
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  ASSERT_EQ(held, 1);
  const kill_test::outcome o =
      kill_test::kill_while_writing([this](int fd) { write_through_a_held_lock(path, fd); }, 2000);
  int locker_status = 0;
  ASSERT_EQ(waitpid(locker, &locker_status, 0), locker);
  ASSERT_TRUE(o.killed) << "the child ended before the kill: after " << o.last << ", first " << o.first;
  const std::int64_t first = o.first, last = o.last;
  // The first report came after the lock was freed, with the whole backlog written before it.
  EXPECT_GT(first, 0) << "writes went on while the lock was held";

  EXPECT_EQ(prefs_test::integrity_check(path), "ok");
  auto s = eng::open_pref_store(path);
  std::int32_t lost = 0;
  for (std::int32_t i = 0; i <= std::int32_t(last); ++i)
    if (s->get_int(key_of(i), -1) != i) ++lost;
  EXPECT_EQ(lost, 0) << "of " << last + 1 << " reported writes";
}

// Runs in a forked child (the fixture's log capture is inherited): the file size limit makes a large write
// fail as a full disk would.
[[noreturn]] void write_past_file_limit(const std::string& path) {
  eng::set_log_quiet(false);
  auto s = eng::open_pref_store(path);
  s->set_int("before", 1);
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{256 * 1024, 256 * 1024};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::_Exit(2);
  s->set_text("big", std::string(1 << 20, 'x'));
  // The failed write is kept (read back, retried), and later writes that fit still commit.
  s->set_int("after", 2);
  const bool kept = s->has("big") && s->get_text("big", "").size() == (1u << 20) && s->pending_writes() == 1;
  const bool ok =
      kept && s->get_int("before", 0) == 1 && s->get_int("after", 0) == 2 && prefs_test::captured_lines().size() == 1;
  if (!ok) std::_Exit(1);
  // Only what reached the file is there for the next run.
  auto other = eng::open_pref_store(path);
  std::_Exit(other->get_int("after", 0) == 2 && !other->has("big") ? 0 : 3);
}

TEST_F(prefs_fixture, a_failing_write_logs_one_line_and_the_store_carries_on) {
  EXPECT_EXIT(write_past_file_limit(path), testing::ExitedWithCode(0), "\\[prefs\\] could not write big to ");
}

}  // namespace
