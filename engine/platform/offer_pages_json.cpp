/*
 * Turns the text of an offer-wall content file into pages by placement name. A malformed outer
 * structure is refused as a whole, while malformed placements and offers are skipped one by one.
 */
#include <nlohmann/json.hpp>

#include "engine/platform/offerwall_provider.h"

namespace eng {

bool read_offer_pages(const std::string& json_text, std::map<std::string, offer_page>& pages) {
  pages.clear();
  const auto j = nlohmann::json::parse(json_text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("placements") || !j["placements"].is_object()) return false;
  for (const auto& [name, p] : j["placements"].items()) {
    if (!p.is_object()) continue;
    offer_page page;
    // A page without a title is headed by its placement name.
    page.title = p.value("title", name);
    page.subtitle = p.value("subtitle", "");
    if (p.contains("offers") && p["offers"].is_array())
      for (const auto& o : p["offers"])
        if (o.is_array() && o.size() == 2 && o[0].is_string() && o[1].is_string())
          page.offers.emplace_back(o[0].get<std::string>(), o[1].get<std::string>());
    pages[name] = std::move(page);
  }
  return true;
}

}  // namespace eng
