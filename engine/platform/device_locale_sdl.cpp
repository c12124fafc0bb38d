// The device language from the platform's list of preferred locales.
#include <SDL2/SDL_locale.h>
#include <SDL2/SDL_stdinc.h>

#include "engine/platform/device_locale.h"

namespace eng {

namespace {

std::optional<std::string>& language_override() {
  static std::optional<std::string> tag;
  return tag;
}

// The first preferred locale that names a language, as a tag; "" when there is none. The call
// needs no SDL_Init; on Linux it reads LANG and LANGUAGE.
std::string preferred_language() {
  SDL_Locale* list = SDL_GetPreferredLocales();
  if (!list) return {};
  std::string tag;
  for (const SDL_Locale* l = list; l->language && tag.empty(); ++l) {
    std::string name = l->language;
    if (l->country) name += std::string("_") + l->country;
    tag = language_from_posix_locale(name);
  }
  SDL_free(list);
  return tag;
}

}  // namespace

void set_language_override(std::optional<std::string> tag) {
  if (!tag) {
    language_override().reset();
    return;
  }
  const std::string normal = language_from_posix_locale(*tag);
  language_override() = normal.empty() ? "en" : normal;
}

std::string device_language() {
  if (language_override()) return *language_override();
  std::string tag = preferred_language();
  if (tag.empty()) tag = language_from_environment();
  return tag.empty() ? "en" : tag;
}

}  // namespace eng
