#include "engine/platform/device_locale.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#if defined(__unix__) || defined(__APPLE__)
extern char** environ;
#endif

namespace eng {

namespace {

constexpr const char* nbsp = "\xC2\xA0";             // U+00A0 no-break space
constexpr const char* narrow_nbsp = "\xE2\x80\xAF";  // U+202F narrow no-break space
constexpr const char* apostrophe = "\xE2\x80\x99";   // U+2019 right single quotation mark

std::optional<number_format>& format_override() {
  static std::optional<number_format> f;
  return f;
}

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// The environment variable's value, or "" when it is unset.
std::string_view env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

// The first of the variables that is set and not empty ("" when none is).
std::string_view first_env(std::initializer_list<const char*> names) {
  for (const char* n : names) {
    const std::string_view v = env(n);
    if (!v.empty()) return v;
  }
  return {};
}

// The locale value that decides number formats: LC_ALL, else LC_NUMERIC, else LANG (set and not
// empty). Read in one pass over the environment, taking the first entry of each name as getenv does,
// because it is asked for on every frame the clock is shown.
std::string_view numeric_locale_env() {
#if defined(__unix__) || defined(__APPLE__)
  std::string_view found[3];
  bool seen[3] = {false, false, false};
  static constexpr std::string_view keys[3] = {"LC_ALL=", "LC_NUMERIC=", "LANG="};
  for (char** e = environ; e && *e; ++e) {
    const char* entry = *e;
    if (entry[0] != 'L') continue;
    std::size_t n = 0;  // bounded: some entries (LS_COLORS) are long
    while (n < 11 && entry[n]) ++n;
    const std::string_view head(entry, n);
    for (int k = 0; k < 3; ++k) {
      if (!seen[k] && head.starts_with(keys[k])) {
        seen[k] = true;
        found[k] = std::string_view(entry + keys[k].size());
        break;
      }
    }
  }
  for (const std::string_view v : found)
    if (!v.empty()) return v;
  return {};
#else
  return first_env({"LC_ALL", "LC_NUMERIC", "LANG"});
#endif
}

struct tag_parts {
  std::string language;  // lower case, "" when the tag names none
  std::string region;    // upper case, may be ""
};

// Splits "de_DE.UTF-8", "zh-Hant-TW", "sr_RS@latin" into language and region; script subtags
// (four letters) are skipped.
tag_parts split_tag(std::string_view tag) {
  const std::size_t cut = tag.find_first_of(".@");
  if (cut != std::string_view::npos) tag = tag.substr(0, cut);
  tag_parts out;
  std::size_t i = 0;
  int index = 0;
  while (i <= tag.size()) {
    std::size_t j = tag.find_first_of("-_", i);
    if (j == std::string_view::npos) j = tag.size();
    const std::string_view part = tag.substr(i, j - i);
    bool letters = !part.empty();
    bool digits = !part.empty();
    for (char c : part) {
      letters = letters && is_alpha(c);
      digits = digits && is_digit(c);
    }
    if (index == 0) {
      if (!letters || part.size() < 2 || part.size() > 8) return {};
      for (char c : part) out.language += lower(c);
    } else if (out.region.empty() && ((letters && part.size() == 2) || (digits && part.size() == 3))) {
      for (char c : part) out.region += upper(c);
    }
    ++index;
    i = j + 1;
  }
  // "C" fails the two-letter minimum above; "POSIX" is a word, not a language
  if (out.language == "posix") return {};
  return out;
}

bool starts_with_at(std::string_view s, std::size_t i, std::string_view what) {
  return !what.empty() && s.substr(i, what.size()) == what;
}

bool is_ws(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string language_from_posix_locale(std::string_view locale) {
  const tag_parts p = split_tag(locale);
  if (p.language.empty()) return {};
  return p.region.empty() ? p.language : p.language + "-" + p.region;
}

std::string language_from_environment() {
  return language_from_posix_locale(first_env({"LC_ALL", "LC_MESSAGES", "LANG"}));
}

number_format invariant_number_format() { return number_format{".", ","}; }

number_format number_format_for_language(std::string_view tag) {
  const tag_parts p = split_tag(tag);
  const std::string& l = p.language;
  const std::string& r = p.region;
  // Regions whose separators differ from their language's
  if (l == "de" && (r == "CH" || r == "LI")) return {".", apostrophe};
  if (l == "es" && (r == "MX" || r == "US" || r == "419")) return {".", ","};
  if (l == "pt" && r == "PT") return {",", nbsp};
  if (l == "fr" && r == "CA") return {",", nbsp};
  if (l == "en" && r == "ZA") return {",", nbsp};
  for (const char* x : {"de", "es", "it", "pt", "nl", "id", "tr", "da", "el", "ro", "hr", "sl", "sr", "vi"})
    if (l == x) return {",", "."};
  for (const char* x : {"ru", "uk", "be", "pl", "cs", "sk", "fi", "sv", "nb", "no", "hu", "bg", "lt", "lv", "et"})
    if (l == x) return {",", nbsp};
  if (l == "fr") return {",", narrow_nbsp};
  // en, ko, ja, zh, th, hi, he, ms, fil and every language we do not know
  return invariant_number_format();
}

number_format device_number_format() {
  if (format_override()) return *format_override();
  // The answer depends only on the locale value read, so the last one read and its format are kept
  // and the tag is parsed again only when that value changes
  thread_local std::string last_locale;
  thread_local number_format last_format;
  thread_local bool have_last = false;
  const std::string_view locale = numeric_locale_env();
  if (!have_last || locale != last_locale) {
    last_format = number_format_for_language(language_from_posix_locale(locale));
    last_locale.assign(locale);
    have_last = true;
  }
  return last_format;
}

void set_number_format_override(std::optional<number_format> fmt) { format_override() = std::move(fmt); }

bool scan_number(std::string_view s, const number_format& fmt, number_parts& out) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_ws(s[b])) ++b;
  while (e > b && is_ws(s[e - 1])) --e;
  s = s.substr(b, e - b);

  bool negative = false;
  int signs = 0;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    ++signs;
    s.remove_prefix(1);
  }
  if (!s.empty() && (s.back() == '+' || s.back() == '-')) {
    negative = s.back() == '-';
    ++signs;
    s.remove_suffix(1);
  }
  if (signs > 1) return false;

  const std::string_view dec = fmt.decimal;
  std::string_view group = fmt.group;
  if (group == dec) group = {};
  const bool space_groups = group == nbsp || group == narrow_nbsp;

  // Integer part: a run of digits, possibly grouped
  std::string int_digits;
  std::size_t i = 0;
  std::size_t run = 0;  // digits since the start or the last group separator
  bool grouped = false;
  while (i < s.size()) {
    if (is_digit(s[i])) {
      int_digits += s[i++];
      ++run;
      continue;
    }
    std::size_t glen = 0;
    if (starts_with_at(s, i, group))
      glen = group.size();
    else if (space_groups && s[i] == ' ')
      glen = 1;
    if (glen == 0) break;
    // A separator must close a first group of 1-3 digits or a later group of exactly 3
    if (grouped ? run != 3 : (run < 1 || run > 3)) return false;
    grouped = true;
    run = 0;
    i += glen;
  }
  if (grouped && run != 3) return false;

  std::string frac_digits;
  if (starts_with_at(s, i, dec)) {
    i += dec.size();
    while (i < s.size() && is_digit(s[i])) frac_digits += s[i++];
  }
  if (i != s.size()) return false;
  if (int_digits.empty() && frac_digits.empty()) return false;
  out.negative = negative;
  out.int_digits = std::move(int_digits);
  out.frac_digits = std::move(frac_digits);
  return true;
}

std::string format_fixed(double value, int decimals, const number_format& fmt) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  decimals = std::clamp(decimals, 0, 30);
  // The exact decimal expansion of the double (at most 309 integer digits and 1074 decimals), then
  // rounded half away from zero at `decimals`: 0.125 gives 0.13, while 2.675 (really 2.67499...)
  // gives 2.67
  // A double m * 2^-k (m odd) has exactly k decimals, so printing max(k, decimals + 1) of them is
  // already exact; the digits past that are all zeros.
  const double magnitude = std::fabs(value);
  int binary_exponent = 0;
  const double mantissa = std::frexp(magnitude, &binary_exponent);
  const auto bits = std::uint64_t(std::ldexp(mantissa, 53));
  const int exact_decimals = bits == 0 ? 0 : 53 - binary_exponent - std::countr_zero(bits);
  const int printed = std::clamp(exact_decimals, decimals + 1, 1074);
  char buf[1500];
  const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, printed);
  return fixed_from_expansion(std::string_view(buf, std::size_t(r.ptr - buf)), value, decimals, fmt);
}

std::string fixed_from_expansion(std::string_view exact, double value, int decimals, const number_format& fmt) {
  const std::size_t dot = exact.find('.');
  std::string digits(exact.substr(0, dot));
  digits.append(exact.substr(dot + 1, std::size_t(decimals)));
  if (exact[dot + 1 + std::size_t(decimals)] >= '5') {
    std::size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[k - 1];
  }
  std::string text;
  if (std::signbit(value) && digits.find_first_not_of('0') != std::string::npos) text += '-';
  text.append(digits, 0, digits.size() - std::size_t(decimals));
  if (decimals > 0) {
    text += fmt.decimal;
    text.append(digits, digits.size() - std::size_t(decimals));
  }
  return text;
}

bool parse_float(std::string_view text, const number_format& fmt, double& out) {
  number_parts p;
  if (!scan_number(text, fmt, p)) return false;
  std::string plain;
  plain.reserve(p.int_digits.size() + p.frac_digits.size() + 3);
  if (p.negative) plain += '-';
  plain += p.int_digits.empty() ? "0" : p.int_digits;
  if (!p.frac_digits.empty()) plain += '.' + p.frac_digits;
  double v = 0;
  const auto r = std::from_chars(plain.data(), plain.data() + plain.size(), v);
  // Out of range (beyond 1.8e308) is refused rather than turned into an infinity
  if (r.ec != std::errc() || r.ptr != plain.data() + plain.size()) return false;
  out = v;
  return true;
}

bool parse_float_any(std::string_view text, const number_format& fmt, double& out) {
  if (parse_float(text, fmt, out)) return true;
  for (const char* sep : {".", ","})
    if (fmt.decimal != sep && parse_float(text, number_format{sep, ""}, out)) return true;
  return false;
}

}  // namespace eng
