#pragma once
// The device language and the device number format, and the one number grammar that every reader
// of numbers in text (tables, stored best times) shares.
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Language tag of the device: the ISO 639 language code in lower case, then "-" and the ISO 3166
// region in upper case when one is known ("ko-KR", "ja", "zh-TW"). Taken from the platform's
// preferred locales, else from LC_ALL, LC_MESSAGES or LANG; "en" when none gives a language.
std::string device_language();
// Replaces the device language (tests, the --locale option) with `tag` written as a tag or a POSIX
// locale name ("fr", "ko_KR"; "C" gives "en"); nullopt restores the device's own.
void set_language_override(std::optional<std::string> tag);

// "ko_KR.UTF-8" -> "ko-KR", "de" -> "de", "sr_RS@latin" -> "sr-RS"; "", "C", "POSIX", "C.UTF-8" and
// anything without a language code -> "".
std::string language_from_posix_locale(std::string_view locale);
// The language tag from LC_ALL, then LC_MESSAGES, then LANG (the first that is set and not empty
// decides, as POSIX orders them); "" when that one names no language.
std::string language_from_environment();

// Decimal and group separators, each a UTF-8 text (the group may be a multi-byte space).
struct number_format {
  std::string decimal = ".";
  std::string group = ",";  // empty: numbers with group separators are refused
  bool operator==(const number_format&) const = default;
};

// '.' and ',': what "C", "POSIX" and an unset locale give.
number_format invariant_number_format();
// Separators of a language tag or POSIX locale name ("de-DE", "de_DE.UTF-8", "fr"); the
// invariant format for an unknown or empty language.
number_format number_format_for_language(std::string_view tag);
// The device number format: the override if set, else from LC_ALL, then LC_NUMERIC, then LANG.
number_format device_number_format();
// Replaces the device number format (tests, the --locale option); nullopt restores the device's.
void set_number_format_override(std::optional<number_format> fmt);

// A number as written, split into its parts (digits are ASCII, without separators).
struct number_parts {
  bool negative = false;
  std::string int_digits;   // digits before the decimal separator, leading zeros kept; may be empty
  std::string frac_digits;  // digits after it, trailing zeros kept; may be empty
};

// Reads `text` as a number in `fmt`. The accepted form, in full:
//   ws* [sign] body [sign] ws*     with at most one sign in all; ws is U+0009-U+000D or a space;
//                                  sign is '+' or '-'
//   body: int [dec frac] | dec frac, with at least one digit in all ("5.", ".5" and "5" are numbers)
//   int:  digits with no separator, or groups: 1-3 digits, then one or more (group + exactly 3 digits)
//         ("1,234,567" and "12,345.5" are numbers; "1,2", "1,,234", "1234,567" and "1," are not)
// No exponent, no white space inside the body. When the group separator is a no-break space
// (U+00A0 or U+202F) a plain space is accepted in its place; an empty group, or one equal to the
// decimal separator, accepts no grouping at all.
bool scan_number(std::string_view text, const number_format& fmt, number_parts& out);

// Fixed point with exactly `decimals` decimals (0-30), the exact binary value rounded half away
// from zero, with the format's decimal separator and no group separators: 12.5 with 2 -> "12.50"
// ("12,50" in a comma format). A value that rounds to zero has no sign; NaN and infinities give
// "NaN", "Infinity" and "-Infinity".
std::string format_fixed(double value, int decimals, const number_format& fmt);
// format_fixed's last half: `exact`, a decimal expansion of |value| ("0.125") carrying at least
// decimals + 1 decimals, rounded half away from zero at `decimals` (0-30) and signed as `value`.
std::string fixed_from_expansion(std::string_view exact, double value, int decimals, const number_format& fmt);
// Parses the forms of scan_number into the nearest double; false (and `out` untouched) otherwise.
bool parse_float(std::string_view text, const number_format& fmt, double& out);
// parse_float in `fmt`, then with '.' and then ',' as the decimal separator (whichever differs from
// fmt's) and no grouping, so that a number stored under one locale reads back under another. A text
// with exactly three digits after its only '.' or ',' reads as grouped where that is the group
// separator, so stored numbers should not have three decimals (best times have two).
bool parse_float_any(std::string_view text, const number_format& fmt, double& out);

}  // namespace eng
