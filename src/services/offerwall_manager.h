#pragma once
// Shows the offer wall at most once per run: "Lobby1" as soon as the service has connected and its
// content is ready, then "Lobby2" when the player closes it, if its content is ready at that moment.
// Survives scene loads; a later copy destroys itself.
#include "engine/core/component.h"
#include "engine/platform/offerwall_service.h"

class offerwall_manager : public eng::component {
 public:
  static offerwall_manager* instance;    // the live manager, or null
  bool sawOfferwall = false;             // "Lobby1" has been shown
  eng::placement_handle placement1 = 0;  // "Lobby1", 0 until created
  eng::placement_handle placement2 = 0;  // "Lobby2", 0 until created

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;

 private:
  void onConnectSuccess();
  void onContentReady(eng::placement_handle p);
  void onContentDismissed(eng::placement_handle p);
  int sub_[3] = {0, 0, 0};
};
