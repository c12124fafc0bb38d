/*
 * Follows the offer wall service through three signals: connecting creates both placements and
 * requests their content, readiness of the first shows it, and its dismissal may show the second.
 * The handles stored on connecting are what the later handlers compare against to tell the
 * placements apart, and sawOfferwall stops the sequence from starting again.
 */
#include "src/services/offerwall_manager.h"

#include "engine/core/component_registry.h"
#include "engine/core/runtime.h"
#include "engine/core/singletons.h"

BD_REGISTER_COMPONENT(offerwall_manager);

offerwall_manager* offerwall_manager::instance = nullptr;

void offerwall_manager::on_create() {
  if (instance && instance != this) {
    eng::rt().destroy(owner());
    return;
  }
  instance = this;
  eng::set_singleton("offerwall_manager", this);
  eng::rt().keep_across_loads(owner());
  eng::offerwall_service& sdk = eng::offerwall_sdk();
  sub_[0] = sdk.connect_success.add([this] { onConnectSuccess(); });
  sub_[1] = sdk.content_ready.add([this](eng::placement_handle p) { onContentReady(p); });
  sub_[2] = sdk.content_dismissed.add([this](eng::placement_handle p) { onContentDismissed(p); });
}

void offerwall_manager::onConnectSuccess() {
  // A reconnection after the wall was shown must not create new placements: placement1 would
  // change, and the dismissal of the one on screen would no longer match.
  if (sawOfferwall) return;
  eng::offerwall_service& sdk = eng::offerwall_sdk();
  // Each handle is stored before its content is requested, so onContentReady can recognise it
  // however soon the signal comes.
  placement1 = sdk.create_placement("Lobby1");
  sdk.request_content(placement1);
  placement2 = sdk.create_placement("Lobby2");
  sdk.request_content(placement2);
}

// Only "Lobby1" is shown on readiness, and only once.
void offerwall_manager::onContentReady(eng::placement_handle p) {
  // Handle 0 is refused explicitly because placement1 is also 0 until created, and the two would
  // compare equal.
  if (sawOfferwall || p == 0 || p != placement1) return;
  sawOfferwall = true;
  eng::offerwall_sdk().show_content(p);
}

void offerwall_manager::onContentDismissed(eng::placement_handle p) {
  // Closing "Lobby2" arrives here as well and fails this comparison, which ends the sequence.
  if (p == 0 || p != placement1) return;
  eng::offerwall_service& sdk = eng::offerwall_sdk();
  // Readiness is asked only at this moment; if "Lobby2" becomes ready later, onContentReady
  // ignores it.
  if (sdk.is_content_ready(placement2)) sdk.show_content(placement2);
}

void offerwall_manager::on_destroy() {
  // A discarded duplicate returned from on_create before subscribing, so it has nothing to undo
  // and must leave the live instance alone.
  if (instance != this) return;
  if (eng::offerwall_service* sdk = eng::live_offerwall_sdk()) {
    sdk->connect_success.remove(sub_[0]);
    sdk->content_ready.remove(sub_[1]);
    sdk->content_dismissed.remove(sub_[2]);
  }
  instance = nullptr;
  eng::set_singleton("offerwall_manager", nullptr);
}

void offerwall_manager::visit(eng::field_visitor& v) {
  v.prop("sawOfferwall", [this] { return sawOfferwall; });
  v.prop("placement1", [this] { return placement1; });
  v.prop("placement2", [this] { return placement2; });
}
