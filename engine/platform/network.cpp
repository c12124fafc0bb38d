/*
 * Answers whether the device has a network by checking, in order, the forced value, the
 * process-wide offline switch and the system's interfaces. The interfaces are folded into one
 * state per name and reduced to a single answer, which the component caches for a short while.
 */
#include "engine/platform/network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <map>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/platform/platform_object.h"

namespace eng {

BD_REGISTER_COMPONENT(network);

namespace {
bool g_offline = false;
constexpr double k_recheck_seconds = 1;  // the interfaces are read at most once a second

bool is_carrier_name(std::string_view n) {
  // Prefix match: "rmnet0" counts as carrier data, "wlan0" does not.
  for (std::string_view p : {"wwan", "wwp", "rmnet", "ppp", "ccmni", "pdp"})
    if (n.substr(0, p.size()) == p) return true;
  return false;
}
}  // namespace

reachability reachability_of(std::span<const interface_state> interfaces) {
  bool carrier = false;
  for (const interface_state& i : interfaces) {
    if (!i.up || i.loopback || !i.has_address) continue;
    // A local interface settles the answer at once; a carrier one is only remembered, since a
    // local one may follow it.
    if (!is_carrier_name(i.name)) return reachability::ReachableViaLocalAreaNetwork;
    carrier = true;
  }
  return carrier ? reachability::ReachableViaCarrierDataNetwork : reachability::NotReachable;
}

std::vector<interface_state> system_interfaces() {
  std::map<std::string, interface_state> by_name;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    // The system can list one interface several times, once per address, so entries with the same
    // name are merged and a flag set by one of them stays set.
    interface_state& s = by_name[a->ifa_name];
    s.name = a->ifa_name;
    s.up = s.up || ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING));
    s.loopback = s.loopback || (a->ifa_flags & IFF_LOOPBACK);
    if (a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6)) s.has_address = true;
  }
  freeifaddrs(list);
  std::vector<interface_state> out;
  for (auto& [name, s] : by_name) out.push_back(s);
  return out;
}

void network::set_offline(bool offline) { g_offline = offline; }
bool network::offline() { return g_offline; }

reachability network::internetReachability() {
  // Tested before the offline switch, so "local" wins even in an offline process; an unrecognised
  // value falls through.
  if (forced == "none") return reachability::NotReachable;
  if (forced == "carrier") return reachability::ReachableViaCarrierDataNetwork;
  if (forced == "local") return reachability::ReachableViaLocalAreaNetwork;
  if (g_offline) return reachability::NotReachable;
  const double now = runtime::current() ? runtime::current()->time().unscaled_time : 0;
  // After a read at 5.0, a call at 5.4 uses the cache and one at 6.0 reads again; a clock that
  // went back also forces a read.
  if (cached_at_ < 0 || now - cached_at_ >= k_recheck_seconds || now < cached_at_) {
    cached_ = reachability_of(system_interfaces());
    cached_at_ = now;
  }
  return cached_;
}

void network::on_create() { set_singleton("network", this); }

void network::on_destroy() {
  if (find_singleton("network") == this) set_singleton("network", nullptr);
}

void network::visit(field_visitor& v) {
  v("forced", forced);
  v.prop("internetReachability", [this] { return internetReachability(); });
  v.prop("reachable", [this] { return reachable(); });
}

network& the_network() { return platform_service<network>(); }

}  // namespace eng
