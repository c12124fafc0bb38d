// segc: compiles segment sheets (ASCII, see sheet.h) into segment templates.
//
//   segc OUT_DIR SHEET...    writes OUT_DIR/<sheet stem>.json for every sheet, after checking it
//   segc --check SHEET...    checks only
//
// Exit status 0 when every sheet compiled cleanly, 1 otherwise (each problem on one line).
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/segc/check.h"
#include "tools/segc/emit.h"
#include "tools/segc/sheet.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: segc OUT_DIR SHEET... | segc --check SHEET...\n";
    return 1;
  }
  const std::string out_dir = argv[1];
  const bool check_only = out_dir == "--check";
  std::vector<std::string> errors;
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path in = argv[i];
    segc::sheet s;
    if (!segc::read_sheet(in.string(), s, errors)) continue;
    if (!segc::check_sheet(s, errors)) continue;
    if (check_only) continue;
    std::error_code ec;
    std::filesystem::create_directories(out_dir, ec);
    const std::filesystem::path out = std::filesystem::path(out_dir) / (in.stem().string() + ".json");
    std::ofstream o(out, std::ios::binary);
    o << segc::emit_segment(s, "seg_" + in.stem().string());
    if (!o) errors.push_back(out.string() + ": cannot be written");
    ++written;
  }
  for (auto& e : errors) std::cerr << e << "\n";
  if (!check_only) std::cout << "segc: " << written << " segments\n";
  return errors.empty() ? 0 : 1;
}
