#pragma once
// The skin catalogue: the rows of the table "skin" with a code, in file order. A skin's position in
// it is its skin number. This is the least the hero needs; unlocks and time skins build on it.
#include <string>

#include "engine/core/component.h"
#include "src/data/CSVReader.h"

class skin_manager : public eng::component {
 public:
  static skin_manager* instance;  // the one manager of the scene
  static csv_table ar_skin;       // the catalogue

  // The catalogue, read from the table first if it has not been read yet.
  static const csv_table& catalogue();
  // Reads the table "skin" into ar_skin, dropping rows whose code is empty.
  static void load();
  // The code of skin number n as text; empty when n is outside the catalogue.
  static std::string code(int n);
  // Grants the current time skin after its rewarded video was watched to the end; its waiting time
  // starts again.
  virtual void rewardTimeSkin();

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
