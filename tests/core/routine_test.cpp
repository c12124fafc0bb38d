/*
 * Runs coroutines owned by a component and checks on which frame each part of them executes. A
 * test starts a routine on a `waiter`, advances the runtime with `frames`, where a frame is 1/60
 * s, and compares the log or tick count. The later tests end the owner's activity or life while
 * something is still pending.
 */
#include <gtest/gtest.h>

#include "engine/core/scheduler.h"
#include "tests/support/runtime_fixture.h"

namespace {

class waiter : public eng::component {
 public:
  std::vector<std::string> log;
  eng::routine child() {
    log.push_back("child");
    co_await eng::next_frame();
    log.push_back("child done");
  }
  eng::routine main_routine() {
    log.push_back("begin");
    co_await eng::wait_seconds(0.5);
    log.push_back("half");
    // The child starts in the same frame, up to its own first wait, so "child" is logged right
    // after "half".
    co_await child();
    co_await eng::end_of_frame();
    log.push_back("end");
  }
  // Has no exit of its own and counts only after a wait, so `ticks` equals the number of frames it
  // was resumed in.
  eng::routine forever() {
    for (;;) {
      co_await eng::next_frame();
      ++ticks;
    }
  }
  eng::routine self_stopper() {
    co_await eng::next_frame();
    owner()->set_active(false);  // stops this very routine; it finishes the current step
    log.push_back("after deactivate");
    co_await eng::next_frame();
    log.push_back("never");
  }
  int ticks = 0;
};

using routines = runtime_fixture;

TEST_F(routines, run_synchronously_to_the_first_wait_then_by_scaled_time) {
  auto* w = rt.create("o")->add_component<waiter>();
  w->start_routine(w->main_routine());
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
  frames(29);  // 29/60 s < 0.5 s
  EXPECT_EQ(w->log.size(), 1u);
  // The 30th frame brings scaled time to 30/60 = 0.5 s, which is enough to end the wait.
  frames(1);
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "half", "child"}));
  // One more frame finishes the child, resumes the parent and reaches the end of that same frame,
  // so "end" needs no further frame.
  frames(1);
  EXPECT_EQ(w->log.back(), "end");
  EXPECT_EQ(w->routine_count(), 0u);
}

TEST_F(routines, time_scale_zero_freezes_scaled_waits) {
  auto* w = rt.create("o")->add_component<waiter>();
  w->start_routine(w->main_routine());
  rt.time().time_scale = 0;
  frames(120);
  EXPECT_EQ(w->log.size(), 1u);
  rt.time().time_scale = 1;
  // The 120 frozen frames added nothing to the wait, so the full 30 frames are still needed.
  frames(30);
  EXPECT_EQ(w->log[1], "half");
}

TEST_F(routines, deactivating_or_destroying_the_object_stops_them) {
  eng::object* o = rt.create("o");
  auto* w = o->add_component<waiter>();
  w->start_routine(w->forever());
  frames(3);
  EXPECT_EQ(w->ticks, 3);
  o->set_active(false);
  frames(3);
  o->set_active(true);
  frames(3);
  EXPECT_EQ(w->ticks, 3);  // stopped, not paused
  EXPECT_EQ(w->routine_count(), 0u);
  w->start_routine(w->forever());
  rt.destroy(o);
  frames(5);  // the scheduler drops the routine of the destroyed component without touching it
  EXPECT_EQ(rt.find("o"), nullptr);
}

TEST_F(routines, a_routine_that_deactivates_its_own_object_ends_safely) {
  eng::object* o = rt.create("o");
  auto* w = o->add_component<waiter>();
  w->start_routine(w->self_stopper());
  frames(3);
  EXPECT_EQ(w->log, (std::vector<std::string>{"after deactivate"}));
  EXPECT_EQ(w->routine_count(), 0u);
}

TEST_F(routines, delayed_calls_run_once_unless_the_owner_is_gone) {
  eng::object* o = rt.create("o");
  auto* w = o->add_component<waiter>();
  int calls = 0;
  w->invoke_after(0.1, [&] { ++calls; });
  // 5/60 s is about 0.083, short of 0.1; two more frames make 7/60, about 0.117.
  frames(5);
  EXPECT_EQ(calls, 0);
  frames(2);
  EXPECT_EQ(calls, 1);
  frames(10);
  EXPECT_EQ(calls, 1);
  // This second call is still pending when its owner is destroyed, so the count must stay at 1.
  w->invoke_after(0.1, [&] { ++calls; });
  rt.destroy(o);
  frames(20);
  EXPECT_EQ(calls, 1);
}

}  // namespace
