#pragma once
// Gives the screens' network query (network_reach) the device's reachability.
namespace services {

// Installs the query once per process; later calls do nothing.
void install_network_source();

}  // namespace services
