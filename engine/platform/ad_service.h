#pragma once
// The advertising service for rewarded videos, as the game uses it. Every event is raised later, on
// the main thread, and carries the unit id; the failure events also an error code, the reward event
// a reward label and amount.
#include <string>

#include "engine/platform/sdk_event.h"

namespace eng {

class ad_service {
 public:
  virtual ~ad_service() = default;
  // The game's key; must be set before initialise.
  virtual void set_sdk_key(const std::string& key) = 0;
  // Starts the service; raises `initialised` once.
  virtual void initialise() = 0;
  // Loads a rewarded video for the unit; later raises `loaded` or `load_failed`.
  virtual void load_rewarded(const std::string& unit) = 0;
  // True only while a loaded video of the unit waits to be shown.
  virtual bool rewarded_ready(const std::string& unit) = 0;
  // Shows the waiting video full screen; later raises `received_reward` (watched to the end),
  // `display_failed` or `hidden`.
  virtual void show_rewarded(const std::string& unit) = 0;

  sdk_event<> initialised;
  sdk_event<const std::string&> loaded;
  sdk_event<const std::string&, int> load_failed;
  sdk_event<const std::string&, int> display_failed;
  sdk_event<const std::string&> hidden;
  sdk_event<const std::string&, const std::string&, int> received_reward;
};

// The advertising service of this build: the local provider of the current runtime unless one was
// put in its place.
ad_service& ad_sdk();
// Puts another service in place of the local one (null: back to the local one).
void set_ad_sdk(ad_service* s);
// The service in use if it exists now, without making one (null during tear-down).
ad_service* live_ad_sdk();

// Error codes the local services raise.
constexpr int k_error_no_fill = 204;        // no video to give this time
constexpr int k_error_no_network = -1009;   // no network reachable
constexpr int k_error_not_ready = -5201;    // a show asked for with no loaded video
constexpr int k_error_display = -5202;      // the video could not be shown
constexpr int k_error_not_started = -5203;  // the service was not initialised (or has no valid key)

}  // namespace eng
