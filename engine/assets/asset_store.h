#pragma once
// Templates and scenes by asset path. A template "map/2.3" is the JSON file assets/map/2.3.json; a
// scene "game" is assets/scenes/game.json. Loaded templates are cached object trees that are never
// live: clone them with runtime::instantiate or take them from the pool.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/template_ref.h"

namespace eng {

// The template at `path`, loading it on first use; null (with one log line naming file and reason)
// when it is missing or broken.
const object* load_template(std::string_view path);
// A template reference for `path` (proto null when it cannot be loaded).
template_ref template_at(std::string_view path);
// Whether a template file exists at `path` (no load, no log).
bool template_exists(std::string_view path);
// Forgets every cached template (their clones live on).
void clear_template_cache();

// Builds the scene `name` under scene_root; false (logged) when the file is missing or broken.
bool build_scene(const std::string& name, object& scene_root);
// Whether the scene file of `name` exists and reads as a scene (no objects are built; logged when not).
bool scene_loadable(const std::string& name);

// Deepest nesting of JSON lists and objects a template or scene file may have.
constexpr int k_max_json_depth = 200;

// Loads one template or scene file without caching it and returns every problem found (unknown
// component type or field, wrong value type, broken reference, unreadable JSON), each naming the file
// and the field. Used by the content check.
std::vector<std::string> check_asset_file(const std::string& relative_path);
// The same check of `text` as if it were the file at relative_path (tools and fuzzing).
std::vector<std::string> check_asset_text(const std::string& relative_path, std::string_view text);

}  // namespace eng
