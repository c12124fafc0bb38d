/*
 * Reads and checks the settings, starts the ad SDK, then runs on its signals: a loaded video waits
 * to be shown, while a failed load, a failed display or a closed video leads to another load.
 * showRewardAd stores the reward code, and the reward signal, which comes later and does not carry
 * it, looks it up to choose between the game and the skin manager. settingsValid gates both
 * loading and showing, so with malformed settings the SDK is never called.
 */
#include "src/services/ads_manager.h"

#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/settings_file.h"
#include "src/game/game.h"
#include "src/skins/skin_manager.h"

BD_REGISTER_COMPONENT(ads_manager);

ads_manager* ads_manager::instance = nullptr;

// The ranges are compared as literals, so the result does not depend on the locale. One stray
// space, hyphen or line break read from the file makes the key invalid.
bool ads_manager::validSdkKey(const std::string& key) {
  if (key.size() != 86) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

bool ads_manager::validUnitId(const std::string& id) {
  if (id.size() != 16) return false;
  for (char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

void ads_manager::on_create() {
  // A scene reload brings a second copy; the first one stays.
  if (instance && instance != this) {
    eng::rt().destroy(owner());
    return;
  }
  instance = this;
  eng::set_singleton("ads_manager", this);
  eng::rt().keep_across_loads(owner());

  const auto s = eng::read_settings(settingsFile);
  if (s) {
    auto at = [&](const char* k) {
      auto it = s->find(k);
      return it == s->end() ? std::string() : it->second;
    };
    sdkKey = at("sdkKey");
    rewardedAdUnitId = at("rewardedAdUnitId");
  }
  settingsValid = validSdkKey(sdkKey) && validUnitId(rewardedAdUnitId);
  if (!settingsValid) {
    // The values themselves stay out of the log.
    eng::log("ads", "the SDK key or rewarded unit id in '", settingsFile,
             "' is missing or malformed: no rewarded videos");
    return;
  }
  eng::ad_service& sdk = eng::ad_sdk();
  // Subscribed before initialise(), so the completion signal cannot be missed even if it comes
  // during that call. The key has to be set before initialise() too.
  sub_[0] = sdk.initialised.add([this] { onInitialised(); });
  sdk.set_sdk_key(sdkKey);
  sdk.initialise();
}

void ads_manager::onInitialised() {
  eng::log("ads", "sdk init complete");
  eng::ad_service& sdk = eng::ad_sdk();
  // The handlers are in place before the first load is asked for, so its outcome is always heard.
  // The slot order matters: unsubscribe() removes each token from the signal that issued it by
  // index.
  sub_[1] = sdk.loaded.add([this](const std::string&) { onLoaded(); });
  sub_[2] = sdk.load_failed.add([this](const std::string&, int e) { onLoadFailed(e); });
  sub_[3] = sdk.display_failed.add([this](const std::string&, int e) { onDisplayFailed(e); });
  sub_[4] = sdk.hidden.add([this](const std::string&) { onHidden(); });
  sub_[5] = sdk.received_reward.add([this](const std::string&, const std::string&, int) { onReward(); });
  LoadRewardedAd();
}

void ads_manager::LoadRewardedAd() {
  if (settingsValid) eng::ad_sdk().load_rewarded(rewardedAdUnitId);
}

// A success ends the run of failures: after waits of 2, 4 and 8 s, the next failure waits 2 s
// again.
void ads_manager::onLoaded() { retryAttempt_r = 0; }

// Retried without limit, the wait doubling each time: 2 s, 4 s, 8 s, ...
void ads_manager::onLoadFailed(int error) {
  // Counted before the delay is computed, so the first failure waits 2^1 = 2 s rather than 1 s.
  ++retryAttempt_r;
  retryDelay = std::ldexp(1.0, retryAttempt_r);
  lastError = error;  // nothing is shown or logged: failures are frequent and retried without end
  invoke_after(retryDelay, [this] { LoadRewardedAd(); });
}

void ads_manager::onDisplayFailed(int error) {
  eng::log("ads", "rewarded video failed to display (", error, ")");
  // Reloads at once and leaves retryAttempt_r alone: the backoff counts failed loads, not failed
  // displays.
  LoadRewardedAd();
}

void ads_manager::onHidden() { LoadRewardedAd(); }

// rewardCode is not cleared when the video closes, so the reward is granted whether this signal
// comes before or after the hidden one. A code other than these two grants nothing.
void ads_manager::onReward() {
  if (rewardCode == "revive") {
    if (game::instance) game::instance->revive();
  } else if (rewardCode == "car") {
    if (skin_manager::instance) skin_manager::instance->rewardTimeSkin();
  }
}

void ads_manager::showRewardAd(const std::string& code) {
  if (!rewardAdIsReady()) return;
  // Stored before the video is shown, because onReward has no other source for it. A request
  // refused above leaves the earlier code in place.
  rewardCode = code;
  eng::ad_sdk().show_rewarded(rewardedAdUnitId);
}

bool ads_manager::rewardAdIsReady() { return settingsValid && eng::ad_sdk().rewarded_ready(rewardedAdUnitId); }

void ads_manager::unsubscribe() {
  // Slot 0 is filled first, so zero means nothing was subscribed: the settings were malformed or
  // this has already run.
  if (!sub_[0]) return;
  eng::ad_service* sdk = eng::live_ad_sdk();
  // The service may already be gone at shutdown; the tokens are then just cleared.
  if (sdk) {
    sdk->initialised.remove(sub_[0]);
    sdk->loaded.remove(sub_[1]);
    sdk->load_failed.remove(sub_[2]);
    sdk->display_failed.remove(sub_[3]);
    sdk->hidden.remove(sub_[4]);
    sdk->received_reward.remove(sub_[5]);
  }
  for (int& s : sub_) s = 0;
}

void ads_manager::on_destroy() {
  // A duplicate that destroyed itself in on_create also ends up here; it must not clear the live
  // manager's instance or subscriptions.
  if (instance != this) return;
  unsubscribe();
  instance = nullptr;
  eng::set_singleton("ads_manager", nullptr);
}

void ads_manager::visit(eng::field_visitor& v) {
  v("rewardCode", rewardCode);
  v("settingsFile", settingsFile);
  v.prop("retryAttempt_r", [this] { return retryAttempt_r; });
  v.prop("retryDelay", [this] { return retryDelay; });
  v.prop("lastError", [this] { return lastError; });
  v.prop("settingsValid", [this] { return settingsValid; });
  v.prop("rewardAdIsReady", [this] { return rewardAdIsReady(); });  // for `until` in scripts
  v.op("showRewardAd", [this](std::string c) { showRewardAd(c); });
  v.op("rewardAdIsReady", [this] { return rewardAdIsReady(); });
  v.op("LoadRewardedAd", [this] { LoadRewardedAd(); });
}
