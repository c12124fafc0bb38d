// bumpdrive: the desktop game, its headless runs and its automation interface.
#include <iostream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::app_options o;
  std::string error;
  if (!app::parse_options(args, o, error)) {
    std::cerr << "bumpdrive: " << error << "\n" << app::usage();
    return 2;
  }
  if (o.help) {
    std::cout << app::usage();
    return 0;
  }
  return app::run_app(o, std::cout);
}
