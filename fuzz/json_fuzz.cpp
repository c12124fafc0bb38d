// Any bytes as a template file and as a scene file: the loader must not crash, hang or overflow its
// stack, and a check must name the file in every problem it reports. Templates the text refers to
// resolve against the shipped assets.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/field_access.h"
#include "engine/core/log.h"

namespace {

void check_named(const std::vector<std::string>& errors, const std::string& file) {
  for (const std::string& e : errors) {
    if (e.rfind(file, 0) == 0) continue;
    std::fprintf(stderr, "json_fuzz: a problem that does not name %s: %s\n", file.c_str(), e.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::set_asset_root(BD_SOURCE_ASSETS);
  eng::add_asset_search_root(BD_GENERATED_ASSETS);
  eng::set_template_lookup(&eng::template_at);
  eng::set_log_quiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_named(eng::check_asset_text("fuzz/t.json", text), "fuzz/t.json");
  check_named(eng::check_asset_text("scenes/fuzz.json", text), "scenes/fuzz.json");
  return 0;
}
