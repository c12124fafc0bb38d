// The exact decimal: what it accepts in a number format, its text form, its conversions.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "src/data/decimal.h"

namespace {

const eng::number_format inv = eng::invariant_number_format();
// The first field is the decimal separator and the second the group separator.
const eng::number_format de{",", "."};
// The group separator here takes three bytes in UTF-8, so parsing has to match it as a string and
// not as one char.
const eng::number_format fr{",", "\xE2\x80\xAF"};

// The text form of `written` parsed in `fmt`, or "refused".
std::string read(std::string_view written, const eng::number_format& fmt) {
  decimal d;
  return decimal::parse(written, fmt, d) ? d.text(fmt) : "refused";
}

// A refused text is recorded as a failure of the calling test, but the test goes on with whatever
// `d` holds.
decimal dec(std::string_view written) {
  decimal d;
  EXPECT_TRUE(decimal::parse(written, inv, d)) << written;
  return d;
}

}  // namespace

TEST(decimal, parse_and_text_form) {
  struct row {
    const char* written;
    const eng::number_format* fmt;
    const char* text;
  };
  // Two limits apply separately. A one followed by 28 decimal zeros is within 28 decimals but has
  // 29 significant digits, so it is refused; 0.00000000000000000000000000010 has only two
  // significant digits but 29 decimals, and is refused too. Leading zeros count towards neither
  // the digits nor the result, and a zero loses its minus sign.
  const row cases[] = {
      {"2.50", &inv, "2.50"},
      {"007.10", &inv, "7.10"},
      {"-0.00", &inv, "0.00"},
      {".5", &inv, "0.5"},
      {"5.", &inv, "5"},
      {"+3", &inv, "3"},
      {"3-", &inv, "-3"},
      {"1.5+", &inv, "1.5"},
      {" \t1.5\r\n", &inv, "1.5"},
      {"-0.0500", &inv, "-0.0500"},
      // Grouping: a first group of 1-3 digits, then groups of exactly three, integer part only
      {"1,234,567.25", &inv, "1234567.25"},
      {"12,345", &inv, "12345"},
      {"0,001", &inv, "1"},
      {"1,2", &inv, "refused"},
      {"1,,234", &inv, "refused"},
      {"1234,567", &inv, "refused"},
      {",123", &inv, "refused"},
      {"1,", &inv, "refused"},
      {"1,234,56", &inv, "refused"},
      {"1.234,5", &inv, "refused"},
      {"1 000", &inv, "refused"},
      // Not numbers
      {"", &inv, "refused"},
      {" ", &inv, "refused"},
      {".", &inv, "refused"},
      {"-", &inv, "refused"},
      {"1e3", &inv, "refused"},
      {"1.5e", &inv, "refused"},
      {"--1", &inv, "refused"},
      {"-1-", &inv, "refused"},
      {"- 1", &inv, "refused"},
      {"1 -", &inv, "refused"},
      {"1.2.3", &inv, "refused"},
      {"0x10", &inv, "refused"},
      {"\xC2\xA0" "1", &inv, "refused"},  // a no-break space is not white space around a number
      // 28 significant digits at most, 28 decimals at most
      {"1234567890123456789012345678", &inv, "1234567890123456789012345678"},
      {"12345678901234567890123456789", &inv, "refused"},
      {"0000000001234567890123456789012345678.", &inv, "1234567890123456789012345678"},
      {"0.1234567890123456789012345678", &inv, "0.1234567890123456789012345678"},
      {"0.0000000000000000000000000001", &inv, "0.0000000000000000000000000001"},
      {"0.00000000000000000000000000010", &inv, "refused"},
      {"1.000000000000000000000000000", &inv, "1.000000000000000000000000000"},
      {"1.0000000000000000000000000000", &inv, "refused"},
      // A comma format
      {"2,50", &de, "2,50"},
      {"-1.234.567,5", &de, "-1234567,5"},
      {"1.234", &de, "1234"},
      {"2.50", &de, "refused"},
      {"1,234.5", &de, "refused"},
      // A no-break space group; a plain space is taken for it
      {"1\xE2\x80\xAF" "234,5", &fr, "1234,5"},
      {"1 234 567", &fr, "1234567"},
      {"1 23", &fr, "refused"},
  };
  for (const row& c : cases) EXPECT_EQ(read(c.written, *c.fmt), c.text) << "[" << c.written << "]";
}

TEST(decimal, keeps_the_written_decimals) {
  const decimal d = dec("2.50");
  // The value is held as digits and a scale: "250" with scale 2 is 250 / 100 = 2.50.
  EXPECT_EQ(d.scale(), 2);
  EXPECT_EQ(d.digits(), "250");
  EXPECT_EQ(d, dec("2.5"));
  // Equality compares the number, while `identical` also tells 2.50 from 2.5 by the decimals
  // written.
  EXPECT_FALSE(d.identical(dec("2.5")));
  EXPECT_EQ(dec("-0.0"), decimal());
  EXPECT_EQ(d.text(de), "2,50");
  EXPECT_EQ(d.text(eng::number_format{"\xD9\xAB", ""}), "2\xD9\xAB" "50");  // a multi-byte separator
}

TEST(decimal, conversions) {
  // Compared exactly, not with a tolerance: the conversion has to give the same double as the
  // compiler's literal.
  EXPECT_EQ(dec("0.1").to_double(), 0.1);
  EXPECT_EQ(dec("-2.50").to_double(), -2.5);
  EXPECT_EQ(dec("1234567890123456789012345678").to_double(), 1234567890123456789012345678.0);
  EXPECT_EQ(dec("0.0000000000000000000000000001").to_double(), 1e-28);

  EXPECT_EQ(dec("2.99").to_int(), 2);
  // The fraction is cut off towards zero; rounding down would give -3.
  EXPECT_EQ(dec("-2.99").to_int(), -2);
  // Values out of range stop at the nearest limit of the integer type and do not wrap around.
  EXPECT_EQ(dec("99999999999").to_int(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(dec("-99999999999").to_int(), std::numeric_limits<std::int32_t>::min());
  // Too large for 32 bits but within 64, so only the fraction is lost.
  EXPECT_EQ(dec("99999999999.9").to_int64(), 99999999999);
  EXPECT_EQ(dec("1234567890123456789012345678").to_int64(), std::numeric_limits<std::int64_t>::max());
  // The lowest 64-bit value has no positive counterpart in its type, so it must come through
  // without being built as a positive number and negated.
  EXPECT_EQ(dec("-9223372036854775808").to_int64(), std::numeric_limits<std::int64_t>::min());

  // The same limit in the other direction: taking the absolute value in a signed 64-bit integer
  // would overflow.
  EXPECT_EQ(decimal::from_int(std::numeric_limits<std::int64_t>::min()).text(inv), "-9223372036854775808");
  // Equality ignores the scale, so an integer made without decimals matches one written with two.
  EXPECT_EQ(decimal::from_int(-7), dec("-7.00"));
  EXPECT_EQ(decimal().text(inv), "0");
}
