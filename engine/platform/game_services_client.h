#pragma once
// The mobile-services package and its game-services client, as the game uses them: sign-in,
// scores reported to leaderboards by name, and the client's own screens of boards and achievements.
#include <cstdint>
#include <string>

namespace eng {

class game_services_client {
 public:
  virtual ~game_services_client() = default;
  // The package has been started this run.
  virtual bool package_initialised() = 0;
  // Starts the package (at launch); signs in by itself when its settings say so.
  virtual void initialise_package() = 0;
  // Starts sign-in; it completes later (or not at all without a network).
  virtual void initialise() = 0;
  // Signed in.
  virtual bool is_initialised() = 0;
  // Reports a score to the board `board` (a name from the settings); fire and forget.
  virtual void report_score(std::int64_t score, const std::string& board) = 0;
  // Shows one board, the list of all boards, or the achievements, full screen.
  virtual void show_board(const std::string& board) = 0;
  virtual void show_all_boards() = 0;
  virtual void show_achievements() = 0;
};

// The client of this build: the local one of the current runtime unless one was put in its place.
game_services_client& game_services_sdk();
void set_game_services_sdk(game_services_client* c);

// Where the local client keeps its scores: the database file beside the preference store at
// `pref_path` ("scores.sqlite3" in the same folder), or ":memory:" for a store in memory.
std::string scores_path_beside(const std::string& pref_path);
// The scores database of this process (set by the app before the first report); ":memory:" by default.
void set_scores_path(std::string path);
const std::string& scores_path();

}  // namespace eng
