/*
 * Keeps one replaceable query in a function-local static, which is built on first use whichever
 * caller comes first.
 */
#include "src/ui/network_reach.h"

#include <utility>

namespace {
std::function<bool()>& source() {
  static std::function<bool()> s;
  return s;
}
}  // namespace

bool network_reach::reachable() { return source() ? source()() : true; }

void network_reach::set_source(std::function<bool()> s) { source() = std::move(s); }
