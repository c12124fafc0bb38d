#pragma once
// Network reachability as the device reports it: none, through carrier data, or through a local
// network. Read from the system's network interfaces (any non-loopback interface that is up and has
// an address counts as a local network; mobile-data interfaces count as carrier data); the --offline
// option and scripts ("set @network.forced none") override it.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace eng {

enum class reachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
inline std::span<const char* const> enum_names(reachability) {
  static const char* n[] = {"NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork"};
  return n;
}

// One network interface as the system lists it.
struct interface_state {
  std::string name;
  bool up = false, loopback = false, has_address = false;
};
// What a set of interfaces gives: local network before carrier data before none.
reachability reachability_of(std::span<const interface_state> interfaces);
// The system's interfaces now.
std::vector<interface_state> system_interfaces();

class network : public component {
 public:
  // "" follows the system; "none", "carrier" or "local" force that answer (scripts, tests).
  std::string forced;

  // The current reachability.
  reachability internetReachability();
  // True when any network is reachable.
  bool reachable() { return internetReachability() != reachability::NotReachable; }

  // The whole process runs as if no network were reachable (the --offline option).
  static void set_offline(bool offline);
  static bool offline();

  void on_create() override;
  void on_destroy() override;
  void visit(field_visitor& v) override;

 private:
  reachability cached_ = reachability::NotReachable;
  double cached_at_ = -1;  // real seconds of the last look at the interfaces
};

// The network service of the current runtime.
network& the_network();

}  // namespace eng
