// Device language and number format from the environment, fixed-point text and reading it back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/device_locale.h"

namespace {

const eng::number_format inv = eng::invariant_number_format();
const eng::number_format de{",", "."};
const eng::number_format fr{",", "\xE2\x80\xAF"};
// A point as decimal separator with a three-byte group separator; it differs from the invariant
// format only in grouping.
const eng::number_format ch{".", "\xE2\x80\x99"};

// Sets the locale variables for one test and puts the old values back afterwards.
class locale_env : public ::testing::Test {
 protected:
  // `set` and `TearDown` work on this list, so a test should use only these variables; one outside
  // it would be neither cleared nor restored.
  static constexpr const char* names[] = {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANG", "LANGUAGE"};
  void SetUp() override {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      // Only variables that exist are stored, so one that was set but empty is later told apart
      // from one that was unset.
      if (v) saved_[n] = v;
      ::unsetenv(n);
    }
  }
  void TearDown() override {
    for (const char* n : names) {
      ::unsetenv(n);
      if (saved_.count(n)) ::setenv(n, saved_[n].c_str(), 1);
    }
    // The overrides outlive a single test, so they are dropped here to let the next one see the
    // environment again.
    eng::set_number_format_override(std::nullopt);
    eng::set_language_override(std::nullopt);
  }
  // Only the named variables are set; the others are unset.
  void set(std::map<std::string, std::string> vars) {
    // Clearing first keeps values from an earlier `set` in the same test out of the next check.
    for (const char* n : names) ::unsetenv(n);
    for (const auto& [k, v] : vars) ::setenv(k.c_str(), v.c_str(), 1);
  }
  std::map<std::string, std::string> saved_;
};

}  // namespace

TEST(locale, language_tags_from_posix_locale_names) {
  // Encoding and modifier are cut off, the language goes to lower case and the region to upper:
  // "JA_jp.eucJP" becomes "ja-JP". A script part is dropped, as in "zh-Hant-TW". Names without a
  // language, such as "C" or "1_US", give an empty tag.
  const std::pair<const char*, const char*> cases[] = {
      {"ko_KR.UTF-8", "ko-KR"}, {"en_US", "en-US"}, {"de", "de"},          {"JA_jp.eucJP", "ja-JP"},
      {"sr_RS@latin", "sr-RS"}, {"zh_TW.Big5", "zh-TW"}, {"zh-Hant-TW", "zh-TW"}, {"es_419", "es-419"},
      {"C", ""},               {"POSIX", ""},        {"C.UTF-8", ""},        {"", ""},
      {"1_US", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(eng::language_from_posix_locale(in), out) << in;
}

TEST(locale, number_formats_of_languages) {
  // The region can change the format of a language: es_ES uses a decimal comma but es_MX a point,
  // and de_CH and pt_PT differ from de_DE and pt_BR. Unknown languages get the invariant format.
  const std::pair<const char*, eng::number_format> cases[] = {
      {"en_US.UTF-8", inv},  {"ko_KR.UTF-8", inv}, {"ja-JP", inv}, {"zh_CN", inv},
      {"de_DE.UTF-8", de},   {"es_ES", de},        {"it", de},     {"pt_BR", de},    {"nl_NL", de},
      {"id_ID", de},         {"tr_TR", de},        {"fr_FR.UTF-8", fr}, {"de_CH.UTF-8", ch},
      {"es_MX", inv},        {"ru_RU.UTF-8", {",", "\xC2\xA0"}}, {"pt_PT", {",", "\xC2\xA0"}},
      {"C", inv},            {"POSIX", inv},       {"", inv},      {"xx_YY", inv},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(eng::number_format_for_language(in), out) << in;
}

TEST_F(locale_env, device_number_format_follows_posix_precedence) {
  set({});
  EXPECT_EQ(eng::device_number_format(), inv);
  set({{"LANG", "de_DE.UTF-8"}});
  EXPECT_EQ(eng::device_number_format(), de);
  set({{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}});
  EXPECT_EQ(eng::device_number_format(), fr);
  set({{"LANG", "de_DE.UTF-8"}, {"LC_NUMERIC", "fr_FR.UTF-8"}, {"LC_ALL", "C"}});
  // LC_ALL wins over LC_NUMERIC, which wins over LANG; "C" is a real setting here and selects the
  // invariant format.
  EXPECT_EQ(eng::device_number_format(), inv);
  set({{"LANG", "de_DE.UTF-8"}, {"LC_ALL", ""}});  // set but empty counts as unset
  EXPECT_EQ(eng::device_number_format(), de);

  eng::set_number_format_override(fr);
  EXPECT_EQ(eng::device_number_format(), fr);
  // Removing the override brings back the environment's answer, which is still the German one set
  // above.
  eng::set_number_format_override(std::nullopt);
  EXPECT_EQ(eng::device_number_format(), de);
}

TEST_F(locale_env, device_language_from_platform_environment_or_default) {
  set({{"LANG", "ja_JP.UTF-8"}});
  EXPECT_EQ(eng::device_language(), "ja-JP");
  // With LANG unset the platform list is empty here, so the other variables decide
  set({{"LC_MESSAGES", "ko_KR.UTF-8"}});
  EXPECT_EQ(eng::device_language(), "ko-KR");
  set({{"LC_MESSAGES", "ko_KR.UTF-8"}, {"LC_ALL", "fr_FR"}});
  // Asks the environment directly, without the platform list or the default, to show that LC_ALL
  // goes before LC_MESSAGES.
  EXPECT_EQ(eng::language_from_environment(), "fr-FR");
  set({});
  EXPECT_EQ(eng::device_language(), "en");
  set({{"LANG", "C.UTF-8"}});
  // "C.UTF-8" names no language, so the result is the same default as with nothing set.
  EXPECT_EQ(eng::device_language(), "en");

  // An override goes through the same tag conversion as a locale name, so "zh_TW" comes out as
  // "zh-TW" and "C" falls back to the default.
  eng::set_language_override("zh_TW");
  EXPECT_EQ(eng::device_language(), "zh-TW");
  eng::set_language_override("C");
  EXPECT_EQ(eng::device_language(), "en");
}

TEST(locale, format_fixed) {
  struct row {
    double value;
    int decimals;
    const eng::number_format* fmt;
    const char* text;
  };
  // Rounding works on the exact binary value: 0.125 is a true half and goes up to 0.13, while
  // 2.675 lies just below one and goes down. A carry may add a digit, as 9.9951 gives 10.00, and a
  // result that rounds to zero has no minus sign. Large values are written out in full, without an
  // exponent.
  const row cases[] = {
      {12.5, 2, &inv, "12.50"},
      {12.5, 2, &de, "12,50"},
      {1234567.891, 2, &inv, "1234567.89"},  // no group separators
      {1234567.891, 2, &fr, "1234567,89"},
      {0.125, 2, &inv, "0.13"},              // an exact half goes away from zero
      {-0.125, 2, &inv, "-0.13"},
      {2.675, 2, &inv, "2.67"},              // really 2.67499999...
      {9.995, 2, &inv, "9.99"},              // really 9.99499999...
      {9.9951, 2, &inv, "10.00"},
      {-0.001, 2, &inv, "0.00"},
      {-1.5, 1, &inv, "-1.5"},
      {2.5, 0, &inv, "3"},
      {1e21, 2, &inv, "1000000000000000000000.00"},
      {std::numeric_limits<double>::quiet_NaN(), 2, &inv, "NaN"},
      {-std::numeric_limits<double>::infinity(), 2, &inv, "-Infinity"},
  };
  for (const row& c : cases) EXPECT_EQ(eng::format_fixed(c.value, c.decimals, *c.fmt), c.text) << c.value;
}

TEST(locale, parse_float_and_reading_back_under_another_locale) {
  double v = -1;
  EXPECT_TRUE(eng::parse_float("12.50", inv, v));
  EXPECT_EQ(v, 12.5);
  EXPECT_TRUE(eng::parse_float(" -1,234.5 ", inv, v));
  EXPECT_EQ(v, -1234.5);
  EXPECT_TRUE(eng::parse_float("12,50", de, v));
  EXPECT_EQ(v, 12.5);
  v = -1;
  // In the invariant format the comma is a group separator and needs three digits after it, so
  // "12,50" is refused rather than read as 1250.
  EXPECT_FALSE(eng::parse_float("12,50", inv, v));
  EXPECT_FALSE(eng::parse_float("1e3", inv, v));
  EXPECT_FALSE(eng::parse_float("abc", inv, v));
  EXPECT_EQ(v, -1);  // untouched on failure
  EXPECT_FALSE(eng::parse_float_any("abc", de, v));
  EXPECT_FALSE(eng::parse_float_any("", de, v));

  // A best time stored in F2 under any of these formats reads back under any other
  const eng::number_format* fmts[] = {&inv, &de, &fr, &ch};
  // Six times, each stored under four formats and loaded under four, give 96 round trips.
  for (double t : {0.0, 3.14159, 12.5, 123.45, 1234.5, 98765.43})
    for (const eng::number_format* store : fmts)
      for (const eng::number_format* load : fmts) {
        const std::string text = eng::format_fixed(t, 2, *store);
        // An assertion that stops the test, because `v` would otherwise still hold the previous
        // value when it is compared below.
        ASSERT_TRUE(eng::parse_float_any(text, *load, v)) << text;
        // Compared as two-decimal text since storing already rounds: 3.14159 is written as 3.14
        // and cannot come back as the original double.
        EXPECT_EQ(eng::format_fixed(v, 2, inv), eng::format_fixed(t, 2, inv)) << text;
      }
}
