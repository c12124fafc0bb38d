#include "src/services/network_source.h"

#include "engine/core/runtime.h"
#include "engine/platform/network.h"
#include "src/ui/network_reach.h"

namespace services {

void install_network_source() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Outside a runtime (between tests) nothing can be asked: the network counts as reachable.
  network_reach::set_source([] { return !eng::runtime::current() || eng::the_network().reachable(); });
}

}  // namespace services
