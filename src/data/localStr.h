#pragma once
// Translated texts by code from the table "localStr": one row per language, one column per code.
#include <string>

#include "engine/core/component.h"
#include "src/data/CSVReader.h"

class localStr : public eng::component {
 public:
  static localStr* instance;
  static csv_table ar_str;
  static std::string systemLanguage;  // device language tag read at creation ("ko-KR", "fr")
  static int languageNum;             // the row in use

  // The text of `code` in the current language ("/n" becomes a line break), or "#none".
  static std::string getStr(std::string_view code);
  // Chooses languageNum from the stored "lang" or, when that is negative, the device language.
  static void checkCountryNum();
  // Row of a device language tag: 0 Korean, 5 Japanese, 6 Chinese simplified, 7 Chinese traditional,
  // 1 English and every other language.
  static int rowForLanguage(std::string_view tag);

  void on_create() override;
  void on_destroy() override;
  void visit(eng::field_visitor& v) override;
};
