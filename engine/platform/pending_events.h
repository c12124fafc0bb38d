#pragma once
// Events a local service raises later on the main thread: each waits for a time of the real clock
// (seconds since the runtime started) and runs from the service's frame step, in the order due.
#include <functional>
#include <vector>

namespace eng {

class pending_events {
 public:
  // Runs fn once the real clock reaches `due` seconds.
  void at(double due, std::function<void()> fn);
  // Runs every event due by `now`, earliest first (ties in the order added); events added meanwhile
  // wait for a later call.
  void run(double now);
  bool empty() const { return list_.empty(); }
  void clear() { list_.clear(); }

 private:
  struct event {
    double due;
    long long order;
    std::function<void()> fn;
  };
  std::vector<event> list_;
  long long next_ = 0;
};

}  // namespace eng
