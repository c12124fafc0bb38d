/*
 * Installs the network source on every creation, ahead of the package check, so a repeat skips
 * just the package start.
 */
#include "src/game/mobile_services_init.h"

#include "engine/core/component_registry.h"
#include "engine/platform/game_services_client.h"
#include "src/services/network_source.h"

BD_REGISTER_COMPONENT(mobile_services_init);

void mobile_services_init::on_create() {
  services::install_network_source();
  eng::game_services_client& c = eng::game_services_sdk();
  if (!c.package_initialised()) c.initialise_package();
}
