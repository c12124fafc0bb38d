/*
 * Passes script text to the interpreter through string streams and returns the output split into
 * lines, with the exit status. Scene and store belong to the fixture, so what one run changes is
 * still there for the next run of the same test.
 */
#pragma once
// Runs automation scripts in-process against the probe scene, with a fresh in-memory preference store.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "engine/prefs/pref_store.h"
#include "tests/app/probe_scene.h"

namespace probe_test {

class script_fixture : public probe_scene {
 protected:
  script_fixture() : store(eng::open_pref_store(":memory:")) { eng::set_prefs(store.get()); }
  // The body runs before the members are destroyed, so the global pointer is cleared while the
  // store still exists.
  ~script_fixture() override { eng::set_prefs(nullptr); }

  struct result {
    std::vector<std::string> lines;
    int status = 0;
  };
  result run(const std::string& script, app::script_settings s = {}) {
    std::istringstream in(script);
    std::ostringstream out;
    result r;
    r.status = app::run_script(in, out, rt, std::move(s));
    std::istringstream lines(out.str());
    for (std::string l; std::getline(lines, l);) r.lines.push_back(l);
    return r;
  }

  std::unique_ptr<eng::pref_store> store;
};

}  // namespace probe_test
