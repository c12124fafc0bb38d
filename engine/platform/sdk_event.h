#pragma once
// An event of a platform service: handlers added and removed by id, raised on the main thread.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... A>
class sdk_event {
 public:
  using handler = std::function<void(A...)>;
  // Adds a handler; returns its id for remove.
  int add(handler h) {
    list_.push_back({++next_, std::move(h)});
    return next_;
  }
  void remove(int id) {
    std::erase_if(list_, [id](const entry& e) { return e.id == id; });
  }
  // Calls every handler, in the order added; handlers added or removed meanwhile take effect next time.
  void raise(A... a) {
    const std::vector<entry> now = list_;
    for (const entry& e : now) e.fn(a...);
  }
  std::size_t size() const { return list_.size(); }

 private:
  struct entry {
    int id;
    handler fn;
  };
  std::vector<entry> list_;
  int next_ = 0;
};

}  // namespace eng
