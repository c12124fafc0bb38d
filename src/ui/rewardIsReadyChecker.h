#pragma once
// Shows on the revive control whether a rewarded video can be played: ready, still loading, or no
// network. Its objects change only when the state changes; it starts in noWifi without touching them.
#include <span>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class rewardIsReadyChecker : public eng::component {
 public:
  enum class state { noWifi = 0, ready = 1, loading = 2 };
  eng::ref<eng::object> normal;   // shown when a video is ready
  eng::ref<eng::object> loading;  // shown while no video is ready yet
  eng::ref<eng::object> wifi;     // shown when the device has no network

  // The state from the network and the video: noWifi, else ready when a video waits, else loading.
  static state evaluate(bool network, bool video_ready);
  // The last state shown.
  state st() const { return _st; }
  // Switches the three objects when `s` differs from the state held.
  void set_st(state s);

  void on_frame() override;
  void visit(eng::field_visitor& v) override;

 private:
  state _st = state::noWifi;
};

inline std::span<const char* const> enum_names(rewardIsReadyChecker::state) {
  static const char* n[] = {"noWifi", "ready", "loading"};
  return n;
}
