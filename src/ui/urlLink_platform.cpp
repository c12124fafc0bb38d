/*
 * Chooses between two stored addresses at the moment of the call; every platform other than iOS
 * gets url_android.
 */
#include "src/ui/urlLink_platform.h"

#include "engine/core/component_registry.h"
#include "engine/ui/app_platform.h"

BD_REGISTER_COMPONENT(urlLink_platform);

void urlLink_platform::link() {
  eng::open_url(eng::current_platform() == eng::app_platform::ios ? url_ios : url_android);
}

void urlLink_platform::visit(eng::field_visitor& v) {
  v("url_android", url_android);
  v("url_ios", url_ios);
  v.op("link", [this] { link(); });
}
