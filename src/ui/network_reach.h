#pragma once
// Whether the device can reach the network, as the screens ask it. The device services install the
// real query; until they do (and in tests that set their own), the network counts as reachable.
#include <functional>

class network_reach {
 public:
  // True when the device reports network reachability.
  static bool reachable();
  // Installs the query (an empty function: reachable again).
  static void set_source(std::function<bool()> source);
};
