#pragma once
// Runs the real bumpdrive executable headless with a script and collects its output lines.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct exe_result {
  int status = -1;               // exit status, -1 when it did not exit normally
  std::vector<std::string> out;  // standard output, one JSON line each
  std::string err;               // standard error (the log)
};

inline std::string read_file_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `bumpdrive --headless --prefs :memory: <args> --script <dir>/script.txt` in `dir`.
inline exe_result run_bumpdrive(const std::filesystem::path& dir, const std::string& args, const std::string& script) {
  std::ofstream(dir / "script.txt") << script;
  const std::string cmd = "cd " + dir.string() + " && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          std::string(BD_BUMPDRIVE_EXE) + " --headless --prefs :memory: " + args + " --script " +
                          (dir / "script.txt").string() + " > out.txt 2> err.txt";
  exe_result r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  std::istringstream lines(read_file_text(dir / "out.txt"));
  for (std::string l; std::getline(lines, l);) r.out.push_back(l);
  r.err = read_file_text(dir / "err.txt");
  return r;
}
