// util::setLayerAllChild: the garage gives its models the layer that the camera over the UI draws.
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "src/audio/util.h"
#include "src/skins/garage_layers.h"

namespace {
void set_layer_below(eng::object* o, int layer) {
  o->set_layer(layer);
  for (std::size_t i = 0; i < o->child_count(); ++i) set_layer_below(o->child(i), layer);
}
}  // namespace

void util::setLayerAllChild(eng::object* o, const std::string& layerName) {
  if (!o) return;
  const int layer = garage_layers::by_name(layerName);
  if (layer < 0) {
    eng::log("util", "no render layer named '", layerName, "': ", o->name(), " keeps its layers");
    return;
  }
  set_layer_below(o, layer);
}
