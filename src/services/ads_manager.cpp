#include "src/services/ads_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(ads_manager);

ads_manager* ads_manager::instance = nullptr;

void ads_manager::on_create() {
  instance = this;
  eng::set_singleton("ads_manager", this);
}

void ads_manager::on_destroy() {
  if (instance == this) instance = nullptr;
}

// No advertising provider is attached yet: no video is ever ready.
void ads_manager::showRewardAd(const std::string& code) { (void)code; }

bool ads_manager::rewardAdIsReady() { return false; }

void ads_manager::visit(eng::field_visitor& v) {
  v("rewardCode", rewardCode);
  v.op("showRewardAd", [this](std::string c) { showRewardAd(c); });
  v.op("rewardAdIsReady", [this] { return rewardAdIsReady(); });
}
