#pragma once
// Waiting routines and delayed calls, resumed by the frame loop.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace eng {

class component;

class scheduler {
 public:
  // Registers a routine waiting on time or a frame.
  // Registers a routine waiting on time or a frame; `frame` is the frame it started waiting in.
  void add(const std::shared_ptr<detail::routine_state>& s, wait_kind kind, double wake_time, long long frame);
  // Registers a delayed call that runs when scaled time reaches wake_time, unless owner is gone.
  void add_call(component* owner, double wake_time, std::function<void()> fn);
  // Resumes the routines whose time or frame has come and runs due delayed calls.
  // Nothing registered during `frame` itself is resumed by its own pass.
  void run_frame(double scaled_time, double real_time, long long frame);
  // Resumes the routines waiting for the end of the frame.
  void run_end_of_frame();
  // Number of routines waiting (stopped ones not yet swept may be counted).
  std::size_t waiting() const { return timed_.size() + frame_.size() + end_.size(); }

 private:
  struct entry {
    std::shared_ptr<detail::routine_state> s;
    double wake;
    long long frame;
    bool real;
  };
  struct frame_entry {
    std::shared_ptr<detail::routine_state> s;
    long long frame;
  };
  struct call {
    ref<component> owner;
    double wake;
    std::function<void()> fn;
  };
  std::vector<entry> timed_, timed_swap_;
  std::vector<frame_entry> frame_, frame_swap_;
  std::vector<std::shared_ptr<detail::routine_state>> end_, end_swap_;
  std::vector<call> calls_, calls_swap_;
};

}  // namespace eng
