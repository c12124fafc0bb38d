/*
 * Turns JSON text into the boards and achievements of the settings, filtering entries as it goes.
 * Everything is collected in a local object and moved to the caller only at the end, so unparsable
 * text leaves the earlier settings alone. Boards are read before achievements because each
 * achievement is checked against the boards already accepted.
 */
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/game_services_settings.h"

namespace eng {

const board_setting* game_services_settings::board(const std::string& name) const {
  // The pointer aims into the boards vector and is valid only while that vector is unchanged.
  for (const auto& b : boards)
    if (b.name == name) return &b;
  return nullptr;
}

bool valid_board_id(const std::string& id) {
  if (id.size() != 18) return false;
  for (char c : id)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool parse_game_services_settings(const std::string& json_text, game_services_settings& out) {
  // With exceptions turned off, a syntax error gives a discarded value, caught by the next test.
  const auto j = nlohmann::json::parse(json_text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  game_services_settings s;
  s.auto_sign_in = j.value("auto_sign_in", s.auto_sign_in);
  s.sign_in_delay = j.value("sign_in_delay", s.sign_in_delay);
  s.player = j.value("player", s.player);
  if (j.contains("boards") && j["boards"].is_array()) {
    for (const auto& b : j["boards"]) {
      if (!b.is_object()) continue;
      board_setting bs;
      bs.name = b.value("name", "");
      bs.id = b.value("id", "");
      bs.title = b.value("title", bs.name);
      bs.lower_is_better = b.value("lower_is_better", false);
      bs.time_ms = b.value("unit", "") == "ms";
      // s holds the boards accepted so far, so the first of two valid boards with one name wins.
      if (bs.name.empty() || !valid_board_id(bs.id) || s.board(bs.name)) {
        log("game services", "board '", bs.name,
            "' left out: it needs a unique name and an id of 18 letters and digits");
        continue;
      }
      if (b.contains("rivals") && b["rivals"].is_array())
        for (const auto& r : b["rivals"])
          if (r.is_array() && r.size() == 2 && r[0].is_string() && r[1].is_number_integer())
            bs.rivals.emplace_back(r[0].get<std::string>(), r[1].get<std::int64_t>());
      s.boards.push_back(std::move(bs));
    }
  }
  if (j.contains("achievements") && j["achievements"].is_array()) {
    for (const auto& a : j["achievements"]) {
      if (!a.is_object()) continue;
      achievement_setting as;
      as.id = a.value("id", "");
      as.title = a.value("title", as.id);
      as.text = a.value("text", "");
      as.board = a.value("board", "");
      // A missing or non-integer limit keeps its default at the end of the 64-bit range, so that
      // side stays open: at_least 10 alone accepts 10 and anything above.
      if (a.contains("at_least") && a["at_least"].is_number_integer()) as.at_least = a["at_least"].get<std::int64_t>();
      if (a.contains("at_most") && a["at_most"].is_number_integer()) as.at_most = a["at_most"].get<std::int64_t>();
      if (as.id.empty() || !s.board(as.board)) {
        log("game services", "achievement '", as.id, "' left out: it needs an id and a known board");
        continue;
      }
      s.achievements.push_back(std::move(as));
    }
  }
  out = std::move(s);
  return true;
}

}  // namespace eng
