#pragma once
// The bumpdrive executable's run: set-up from the options, then a script, a bounded or an endless
// headless run, or (once a window backend exists) the window loop.
#include <iosfwd>

#include "app/options.h"

namespace app {

// Runs the app; returns the exit status. JSON lines go to `out`, log lines to standard error.
int run_app(const app_options& o, std::ostream& out);

}  // namespace app
