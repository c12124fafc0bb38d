#pragma once
// Rewarded videos: keeps one video loaded, shows it on request and grants the reward asked for
// ("revive": the game revives; "car": the current time skin is granted). Survives scene loads; a later
// copy (a scene reload) destroys itself, so the advertising service starts once per run.
#include <string>

#include "engine/core/component.h"

class ads_manager : public eng::component {
 public:
  static ads_manager* instance;  // the live manager, or null
  std::string rewardCode;        // the reward asked for by the last successful show request
  int retryAttempt_r = 0;        // consecutive failed loads
  double retryDelay = 0;         // seconds of the last reload scheduled after a failure (0: none yet)
  int lastError = 0;             // error code of the last failed load
  bool settingsValid = false;    // the key and unit id read from the settings file have their forms
  std::string settingsFile = "services/ads.settings";

  // Requests a video for the reward `code` ("revive" or "car"); nothing happens while none is ready.
  virtual void showRewardAd(const std::string& code);
  // True while a loaded rewarded video is waiting to be shown.
  virtual bool rewardAdIsReady();
  // Asks the advertising service to load a rewarded video for the unit.
  void LoadRewardedAd();

  // Whether text is an SDK key: 86 letters, digits and underscores.
  static bool validSdkKey(const std::string& key);
  // Whether text is a rewarded unit id: 16 lowercase hexadecimal digits.
  static bool validUnitId(const std::string& id);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  void onInitialised();
  void onLoaded();
  void onLoadFailed(int error);
  void onDisplayFailed(int error);
  void onHidden();
  void onReward();
  void unsubscribe();

  // Never shown, logged or dumped.
  std::string sdkKey;
  std::string rewardedAdUnitId;
  int sub_[6] = {0, 0, 0, 0, 0, 0};
};
