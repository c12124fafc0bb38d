#pragma once
// One item of the garage: what a tap on its skin does (choose, claim, nothing), the markers that say
// so, and the countdown of the current time skin. Refreshing an item is what moves its stored state
// on: a starter skin becomes owned, a due stage or time skin claimable.
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/platform/clock.h"
#include "engine/ui/ui_text.h"

class skinList : public eng::component {
 public:
  // The kind of skin: begin for "b" (and any unknown kind), stage for "s", time for "t".
  enum class en_type { begin, stage, time };
  // What a tap does: own chooses the skin, unlock claims it, hide does nothing.
  enum class en_state { own, unlock, hide };
  friend std::span<const char* const> enum_names(en_type) {
    static const char* n[] = {"begin", "stage", "time"};
    return n;
  }
  friend std::span<const char* const> enum_names(en_state) {
    static const char* n[] = {"own", "unlock", "hide"};
    return n;
  }

  int n = 0;                         // skin number
  std::string code;                  // the skin's code
  en_type st_type = en_type::begin;  // kind
  int stage = 0;                     // stage a stage skin waits for
  en_state st_state = en_state::hide;

  eng::ref<eng::object> gbj_3d;          // the turning model (set by the garage)
  eng::ref<eng::object> gbj_own;         // marker: owned
  eng::ref<eng::object> gbj_unlock;      // marker: claim by a tap
  eng::ref<eng::object> gbj_unlockTime;  // marker: claim by a video
  eng::ref<eng::object> gbj_stage;       // marker: the stage to clear
  eng::ref<eng::object> gbj_time;        // marker: the countdown
  eng::ref<eng::object> gbj_veil;        // veil over a skin not owned
  eng::ref<eng::ui_text> tx_stage;       // label: the stage needed
  eng::ref<eng::ui_text> tx_time;        // label: the countdown
  eng::ref<eng::ui_text> tx_name;        // label: the skin's name

  // Takes skin number n's code, kind, stage and name.
  void setup(int n);
  // Shows what the stored state allows, moving the state on where it is due.
  void check();
  // The item's tap.
  void OnClick();
  // "HH:MM:SS" of a wait: whole hours, minutes and seconds, zero-padded; nothing left reads 00:00:00.
  static std::string countdown(eng::ticks left);

  void on_frame() override;
  void visit(eng::field_visitor& v) override;

 private:
  void show_only(eng::object* marker);
  void veiled();
};
