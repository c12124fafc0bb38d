#pragma once
// The skin catalogue and its unlock rules. The catalogue is the rows of the table "skin" with a code,
// in file order; a skin's position in it is its skin number. Starter skins ("b") are free, stage
// skins ("s") wait for a stage to be cleared, time skins ("t") come one at a time, each a day after
// the previous one was taken. Each skin's state (0 locked, 1 claimable, 2 owned) is stored under
// "skin_" + its code.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/platform/clock.h"
#include "src/data/CSVReader.h"

class skin_manager : public eng::component {
 public:
  static skin_manager* instance;  // the one manager of the scene
  static csv_table ar_skin;       // the catalogue

  // Waiting time between two time skins: 24 hours.
  static constexpr eng::ticks getSkinDuration = std::chrono::hours(24);
  // Stored skin states.
  static constexpr int state_locked = 0, state_claimable = 1, state_owned = 2;

  int timeSkinNum = -1;  // skin number of the current time skin (first "t" not owned); -1 until found

  // The catalogue, read from the table first if it has not been read yet.
  static const csv_table& catalogue();
  // Reads the table "skin" into ar_skin: drops rows whose code is empty and rows that repeat an
  // earlier code (one log line each), and logs each stage skin whose "prodValue" is not whole.
  static void load();
  // The code of skin number n in its text form ("007" reads "7"); empty when n is outside.
  static std::string code(int n);
  // The text code of skin n's name in the table "localStr" (column "name"); empty when n is outside.
  static std::string nameCode(int n);
  // The kind of skin n: "b", "s", "t", or whatever else the row holds; empty when n is outside.
  static std::string prodType(int n);
  // The stage a stage skin waits for: "prodValue" when it is a whole number, else nothing (such a
  // skin is never claimable by clearing stages).
  static std::optional<int> stageNeeded(int n);
  // Stored state of skin n (0 when absent or n is outside).
  static int state(int n);
  // Stores state s for skin n (n outside: nothing).
  static void set_state(int n, int s);
  // The best stage of the game (the stored one when no game runs).
  static int bestStage();

  // Whether a claim is waiting: a due stage skin not owned, or a due time skin not owned. Starter
  // skins never count.
  bool canUnlockSkin() const;
  // timeSkinNum = the first time skin, in catalogue order, not owned; unchanged when there is none.
  void checkTimeSkinNum();
  // getSkinDuration - (now - lastSkinTime), ticks; zero or less once the wait is over. While the
  // clock reads earlier than lastSkinTime (moved back), the wait stays at its full length.
  static eng::ticks leftTime();
  // Start of the current wait, local ticks since 0001-01-01; stores now first when the stored text is
  // absent or not a whole number.
  static std::int64_t lastSkinTime();
  static void set_lastSkinTime(std::int64_t local_ticks);
  // lastSkinTime = now, then checkTimeSkinNum.
  void resetTimeSkin();
  // Grants the current time skin after its rewarded video was watched to the end; its waiting time
  // starts again.
  virtual void rewardTimeSkin();
  // Owns every skin of the catalogue.
  void all();

  void on_create() override;
  void on_start() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
