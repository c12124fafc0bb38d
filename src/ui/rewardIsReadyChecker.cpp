/*
 * Polls the network and the ads manager each frame, reduces the two answers to one state and hands
 * it to set_st, which touches the objects on a change only. Without an ads manager no video counts
 * as ready, so a reachable network gives loading.
 */
#include "src/ui/rewardIsReadyChecker.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "src/services/ads_manager.h"
#include "src/ui/network_reach.h"
#include "src/ui/ui_access.h"

BD_REGISTER_COMPONENT(rewardIsReadyChecker);

rewardIsReadyChecker::state rewardIsReadyChecker::evaluate(bool network, bool video_ready) {
  // The network is tested first, so a waiting video still gives noWifi when offline.
  if (!network) return state::noWifi;
  return video_ready ? state::ready : state::loading;
}

void rewardIsReadyChecker::set_st(state s) {
  if (s == _st) return;
  _st = s;
  ui_access::set_active(wifi.get(), s == state::noWifi);
  ui_access::set_active(loading.get(), s == state::loading);
  ui_access::set_active(normal.get(), s == state::ready);
}

void rewardIsReadyChecker::on_frame() {
  const bool ready = ads_manager::instance && ads_manager::instance->rewardAdIsReady();
  set_st(evaluate(network_reach::reachable(), ready));
}

void rewardIsReadyChecker::visit(eng::field_visitor& v) {
  v("normal", normal);
  v("loading", loading);
  v("wifi", wifi);
  v.prop(
      "st", [this] { return _st; }, [this](state s) { set_st(s); });
}
