/*
 * Hands the stored url unchanged to the platform each time the link operation runs.
 */
#include "src/ui/urlLink.h"

#include "engine/core/component_registry.h"
#include "engine/ui/app_platform.h"

BD_REGISTER_COMPONENT(urlLink);

void urlLink::link() { eng::open_url(url); }

void urlLink::visit(eng::field_visitor& v) {
  v("url", url);
  v.op("link", [this] { link(); });
}
