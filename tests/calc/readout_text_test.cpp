// formatReadout: fixed point, 4 decimals, right-aligned in 10, cut to 11 characters.
#include "calc/readout_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "calc_fixture.h"

namespace smith::testing {
namespace {

// One value and the whole text expected for it, leading blanks included, since the alignment is as
// much under test as the digits.
struct FormatCase {
    const char* name;
    double value;
    const char* text;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr FormatCase kFormatCases[] = {
    {"Fifty", 50, "   50.0000"},
    {"NegativeHalf", -0.5, "   -0.5000"},
    {"RoundsToFourDecimals", 12.34567, "   12.3457"},
    // Exact halves in binary (odd multiples of 1/32), where round-half-even would differ.
    {"ExactHalfRoundsAwayFromZero", 0.03125, "    0.0313"},
    {"ExactHalfAboveAnEvenDigit", 12.65625, "   12.6563"},
    {"NegativeExactHalfRoundsAwayFromZero", -100.15625, " -100.1563"},
    {"JustBelowAHalfRoundsDown", 0.031249999999999997, "    0.0312"},
    {"ExactHalfWithSevenDigits", 1234567.03125, "1234567.031"},
    {"Zero", 0, "    0.0000"},
    {"NegativeZeroHasNoSign", -0.0, "    0.0000"},
    {"TenHertzInMegahertzShowsAsZero", 0.00001, "    0.0000"},
    {"SmallNegativeKeepsItsSign", -0.00001, "   -0.0000"},
    {"PerfectMatchReturnLoss", -280, " -280.0000"},
    {"FillsTheFieldExactly", 99999.25, "99999.2500"},
    {"SixDigitsShowInFull", 123456.5, "123456.5000"},
    {"FiveNegativeDigitsShowInFull", -99999.5, "-99999.5000"},
    {"SevenDigitsLoseTheLastDecimal", 1234567.5, "1234567.500"},
    {"EightDigitsLoseTwoDecimals", 12345678.9, "12345678.90"},
    {"NegativeSixDigitsLoseOne", -123456.5, "-123456.500"},
    {"RoundingCarriesIntoANewDigit", 999999.99999, "1000000.000"},
    {"HugeValueKeepsItsFirstDigits", 1e300, "10000000000"},
    {"HugeNegativeValue", -1e300, "-1000000000"},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), "  no value"},
    {"Infinity", kInfinity, "  infinite"},
    {"NegativeInfinity", -kInfinity, " -infinite"},
};

class FormatReadout : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatReadout, GivesTheReadoutText) {
    const FormatCase& row = GetParam();
    const ReadoutText readout = formatReadout(row.value);
    EXPECT_EQ(std::string(readout.view()), row.text);
    // The last element must be the terminator even when the text takes all 11 characters, so the
    // buffer can also be read as a C string.
    EXPECT_EQ(readout.characters.back(), '\0');
}

INSTANTIATE_TEST_SUITE_P(Values, FormatReadout, ::testing::ValuesIn(kFormatCases), RowName{});

}  // namespace
}  // namespace smith::testing
