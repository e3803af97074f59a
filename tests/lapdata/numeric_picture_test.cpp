/*
 * Checks the picture formatters that turn numbers into fixed text shapes: a two-digit whole number
 * with an optional L suffix, a hash form that prints nothing for zero, one decimal, a bracketed
 * signed difference in seconds, and signed hundredths. The cases pin halves rounding away from
 * zero, the sign coming before the zero padding, and how a value that rounds to zero is shown.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <stdexcept>
#include <string>

#include "lapdata/numeric_picture.h"

namespace korimet {
namespace {

struct PictureCase {
    double value;
    const char* text;
};

TEST(NumericPicture, TwoDigitWholeNumber) {
    // 2.5 and -2.5 round away from zero to 03 and -03, the minus comes before the padded digits,
    // and 123 is printed whole rather than cut to two digits.
    const PictureCase cases[] = {{0, "00"},   {7, "07"},     {12, "12"},   {123, "123"},
                                 {2.5, "03"}, {-2.5, "-03"}, {9.49, "09"}, {-5, "-05"}};
    for (const auto& c : cases) EXPECT_EQ(formatPicture00(c.value), c.text) << c.value;
    EXPECT_EQ(formatPicture00L(12), "12L");
    EXPECT_EQ(formatPicture00L(0), "00L");
}

TEST(NumericPicture, HashPrintsNothingForZero) {
    const PictureCase cases[] = {{0, ""},      {0.2, ""},  {17, "17"}, {17.6, "18"},
                                 {17.5, "18"}, {-3, "-3"}, {60, "60"}, {0.5, "1"}};
    for (const auto& c : cases) EXPECT_EQ(formatPictureHash(c.value), c.text) << c.value;
}

TEST(NumericPicture, OneDecimal) {
    const PictureCase cases[] = {{1.2, "1.2"},   {0.5, "0.5"},   {0, "0.0"},
                                 {12.3, "12.3"}, {25.5, "25.5"}, {0.05, "0.1"}};
    for (const auto& c : cases) EXPECT_EQ(formatPicture0_0(c.value), c.text) << c.value;
    // Every tenth from 0.0 to 25.5 is checked, so the error in dividing by 10.0 never costs a
    // tenth.
    for (int v = 0; v <= 255; ++v) {
        const std::string expected = std::to_string(v / 10) + "." + std::to_string(v % 10);
        EXPECT_EQ(formatPicture0_0(v / 10.0), expected) << v;
    }
}

TEST(NumericPicture, DifferenceHasPositiveAndNegativeSections) {
    // Positive values get a plus and negative ones the U+25BC mark; a zero integer part and
    // trailing zeros are dropped, as in .5 and 12.. Then -0.001 rounds to zero and falls in the
    // positive section, while -0.005 rounds to -0.01. 2.675 must give 2.68 even though its double
    // lies just below the half.
    const PictureCase cases[] = {
        {1.23, "(+1.23sec)"},
        {-0.5, "(\u25BC.5sec)"},
        {12, "(+12.sec)"},
        {0, "(+.sec)"},
        {61.23 - 60.0, "(+1.23sec)"},
        {60.0 - 60.5, "(\u25BC.5sec)"},
        {-60.12, "(\u25BC60.12sec)"},
        {0.005, "(+.01sec)"},
        {-0.005, "(\u25BC.01sec)"},
        {-0.001, "(+.sec)"},
        {2.675, "(+2.68sec)"},
        {0.1, "(+.1sec)"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatDifferencePicture(c.value), c.text) << c.value;
    EXPECT_THROW(formatDifferencePicture(std::numeric_limits<double>::infinity()),
                 std::domain_error);
}

TEST(NumericPicture, SignedHundredthsNeverSignsAZero) {
    // Anything that rounds to zero, including -0.0 and -0.004, prints as unsigned 0.00.
    const PictureCase cases[] = {
        {0.123, "+0.12"},   {-1.5, "-1.50"},      {0, "0.00"},       {-0.0, "0.00"},
        {-0.004, "0.00"},   {0.004, "0.00"},      {-0.005, "-0.01"}, {0.005, "+0.01"},
        {12.345, "+12.35"}, {-0.0049999, "0.00"}, {2.675, "+2.68"},  {-60.1, "-60.10"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatSignedHundredths(c.value), c.text) << c.value;
    // Whatever the value, the text reads back as the value to the hundredth, and a zero is
    // never signed.
    std::mt19937 random(20261210);
    // Draws stay within 0.05 of zero, where many values round to zero and the sign rule matters
    // most; each text must read back within half a hundredth.
    std::uniform_real_distribution<double> slope(-0.05, 0.05);
    for (int i = 0; i < 2000; ++i) {
        const double v = slope(random);
        const std::string text = formatSignedHundredths(v);
        EXPECT_NE(text, "-0.00") << v;
        EXPECT_NE(text, "+0.00") << v;
        EXPECT_NEAR(std::stod(text), v, 0.005 + 1e-12) << v;
    }
    EXPECT_THROW(formatSignedHundredths(std::numeric_limits<double>::quiet_NaN()),
                 std::domain_error);
}

}  // namespace
}  // namespace korimet
