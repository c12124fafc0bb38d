#pragma once
// Rewarded videos: keeps one video loaded, shows it on request and grants the reward asked for
// ("revive": the game revives; "car": the current time skin is granted). Survives scene loads.
#include <string>

#include "engine/core/component.h"

class ads_manager : public eng::component {
 public:
  static ads_manager* instance;  // the live manager, or null
  std::string rewardCode;        // the reward asked for by the last successful show request

  // Requests a video for the reward `code` ("revive" or "car"); nothing happens while none is ready.
  virtual void showRewardAd(const std::string& code);
  // True while a loaded rewarded video is waiting to be shown.
  virtual bool rewardAdIsReady();

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
