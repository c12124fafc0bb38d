/*
 * Looks up display texts in a table held in static members, so labels can ask for one without
 * holding the component. Creation loads the table, then picks the row: a stored row number wins,
 * and a negative one leaves the choice to the device's language tag. Before that getStr answers
 * "#none", so this component has to be created ahead of labels that copy their text in their own
 * on_create.
 */
#include "src/data/localStr.h"

#include "engine/core/component_registry.h"
#include "engine/core/singletons.h"
#include "engine/platform/device_locale.h"
#include "engine/prefs/pref_store.h"
#include "src/data/pref_keys.h"

BD_REGISTER_COMPONENT(localStr);

localStr* localStr::instance = nullptr;
csv_table localStr::ar_str;
std::string localStr::systemLanguage;
int localStr::languageNum = 1;

int localStr::rowForLanguage(std::string_view tag) {
  const std::string_view lang = tag.substr(0, tag.find('-'));
  if (lang == "ko") return 0;
  if (lang == "ja") return 5;
  if (lang == "zh") {
    // Position 2 is the '-' here, so "zh-Hant-TW" leaves "Hant-TW" and gives row 7, while "zh-CN"
    // or a bare "zh" gives row 6.
    const std::string_view rest = tag.size() > 2 ? tag.substr(3) : std::string_view();
    const bool traditional = rest.find("Hant") != std::string_view::npos || rest == "TW" || rest == "HK" ||
                             rest == "MO" || rest.find("-TW") != std::string_view::npos ||
                             rest.find("-HK") != std::string_view::npos || rest.find("-MO") != std::string_view::npos;
    return traditional ? 7 : 6;
  }
  return 1;
}

void localStr::checkCountryNum() {
  systemLanguage = eng::device_language();
  const int stored = eng::prefs().get_int(pref_keys::lang, pref_keys::lang_default);
  languageNum = stored < 0 ? rowForLanguage(systemLanguage) : stored;
}

std::string localStr::getStr(std::string_view code) {
  if (ar_str.empty()) return "#none";
  // A row beyond the table falls back to English.
  std::size_t row = languageNum >= 0 && std::size_t(languageNum) < ar_str.size() ? std::size_t(languageNum) : 1;
  // In a table of one row, row 1 does not exist either, so row 0 is used.
  if (row >= ar_str.size()) row = 0;
  auto it = ar_str[row].find(code);
  if (it == ar_str[row].end()) return "#none";
  const std::string& s = it->second.text();
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The i + 1 test keeps a final "/" as it is; "a/nb" comes out as three characters: a, line
    // break, b.
    if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

void localStr::on_create() {
  instance = this;
  eng::set_singleton("localStr", this);
  ar_str = CSVReader::Read("localStr");
  checkCountryNum();
}

void localStr::on_destroy() {
  if (instance == this) instance = nullptr;
}

void localStr::visit(eng::field_visitor& v) {
  v.prop("systemLanguage", [] { return systemLanguage; });
  v.prop("languageNum", [] { return languageNum; }, [](int n) { languageNum = n; });
  v.prop("rows", [] { return int(ar_str.size()); });
  v.op("getStr", [](std::string code) { return getStr(code); });
  v.op("checkCountryNum", [] { checkCountryNum(); });
}
