#pragma once
// The offer-wall service as the game uses it: placements by name, their content requested, asked
// after and shown full screen. It connects by itself; every event comes later, on the main thread.
#include <string>

#include "engine/platform/sdk_event.h"

namespace eng {

// A placement handle: 0 is none.
using placement_handle = int;

class offerwall_service {
 public:
  virtual ~offerwall_service() = default;
  // A placement of the game by name; a new handle every call.
  virtual placement_handle create_placement(const std::string& name) = 0;
  // Asks for the placement's content; `content_ready` follows when it has come.
  virtual void request_content(placement_handle p) = 0;
  // The placement's content has come and was not shown yet.
  virtual bool is_content_ready(placement_handle p) = 0;
  // Shows the content full screen; `content_dismissed` follows when the player closes it.
  virtual void show_content(placement_handle p) = 0;

  sdk_event<> connect_success;
  sdk_event<placement_handle> content_ready;
  sdk_event<placement_handle> content_dismissed;
};

// The offer-wall service of this build: the local provider of the current runtime unless one was
// put in its place.
offerwall_service& offerwall_sdk();
void set_offerwall_sdk(offerwall_service* s);
// The service in use if it exists now, without making one (null during tear-down).
offerwall_service* live_offerwall_sdk();

}  // namespace eng
