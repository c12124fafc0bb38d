/*
 * Chooses the screenshot folder from the environment and the next file name from the local clock.
 * Only the folder is created here, so a returned name is not reserved until the caller writes the
 * file.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/window.h"

namespace eng {

std::string screenshot_folder() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  // An empty or relative XDG_DATA_HOME counts as unset.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return (base / "bumpdrive" / "screenshots").string();
}

std::string next_screenshot_path() {
  namespace fs = std::filesystem;
  const fs::path dir = screenshot_folder();
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    log("window", "cannot make ", dir.string(), ": ", ec.message());
    return {};
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  fs::path p = dir / ("bumpdrive-" + std::string(stamp) + ".png");
  // A second shot within the same second ends in -2, the next in -3.
  for (int n = 2; fs::exists(p, ec) && n < 1000; ++n)
    p = dir / ("bumpdrive-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return p.string();
}

}  // namespace eng
