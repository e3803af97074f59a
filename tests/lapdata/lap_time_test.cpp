/*
 * Checks the lap time formatters: the long minute form from formatLapTime, its throwing, optional
 * and placeholder variants for values outside the showable range, and the short seconds form used
 * under a minute. Rounding goes to the nearest hundredth and carries into seconds and minutes, and
 * the minute field wraps at 60, so negative and very large inputs still yield a time within an
 * hour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lapdata/lap_time.h"

namespace korimet {
namespace {

struct TimeCase {
    double seconds;
    const char* text;
};

// For example, 59.996 rounds to 6000 hundredths and carries to 01m00s00; 3725.5 is 62 minutes and
// 5.5 seconds and shows as 02m05s50 because minutes wrap; -0.5 wraps to 59m59s50.
TEST(FormatLapTime, ShowsMinutesSecondsAndRoundedHundredths) {
    const TimeCase cases[] = {
        {0, "00m00s00"},        {83.45, "01m23s45"},   {59.99, "00m59s99"},
        {655.35, "10m55s35"},   {100, "01m40s00"},     {0.29, "00m00s29"},
        {3725.5, "02m05s50"},   {-0.5, "59m59s50"},    {6543 / 100.0, "01m05s43"},
        {61.99667, "01m02s00"}, {59.996, "01m00s00"},  {3599.996, "00m00s00"},
        {0.005, "00m00s01"},    {1.0 / 3, "00m00s33"}, {-2147482800.0, "00m00s00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatLapTime(c.seconds), c.text) << "seconds " << c.seconds;
    }
}

TEST(FormatLapTime, EveryCentisecondValueFromTheTimerRoundsToItsOwnText) {
    // Every count from 0 to 65535, divided by 100, must give back its own digits, so a quotient
    // such as 0.29, held as a double, never drops to 28 hundredths.
    for (int count = 0; count <= 65535; ++count) {
        const int minutes = count / 6000;
        const int seconds = (count / 100) % 60;
        const int hundredths = count % 100;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%02dm%02ds%02d", minutes, seconds, hundredths);
        ASSERT_EQ(formatLapTime(count / 100.0), expected) << count;
    }
}

TEST(FormatLapTime, RefusesValuesItCannotShow) {
    const double bad[] = {std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN(),
                          2147486400.0,
                          -2147482801.0,
                          1e300};
    // All three entry points agree on each refused value: formatLapTime throws LapTimeRangeError,
    // tryFormatLapTime is empty, and lapTimeOrPlaceholder gives --m--s--.
    for (double v : bad) {
        EXPECT_THROW(formatLapTime(v), LapTimeRangeError) << v;
        EXPECT_FALSE(tryFormatLapTime(v).has_value()) << v;
        EXPECT_EQ(lapTimeOrPlaceholder(v), "--m--s--") << v;
    }
    // 2147486399.0 is accepted while 2147486400.0, one second above, is refused, which pins the
    // upper edge.
    EXPECT_TRUE(tryFormatLapTime(2147486399.0).has_value());
}

// Under a minute the short form names the same hundredth as the long one, for every count the
// timer can send; from a minute on, and for what cannot be shown, the two forms are one.
TEST(ShortLapTime, NamesTheSameHundredthAsTheLongFormUnderAMinute) {
    // The form is chosen after rounding: 9.999 rounds to 10.00 and stays short, but 59.996 rounds
    // to a full minute and switches to the long form.
    const TimeCase cases[] = {
        {7.12, "7.12"},       {0, "0.00"},
        {0.05, "0.05"},       {59.99, "59.99"},
        {59.996, "01m00s00"}, {60.0, "01m00s00"},
        {83.45, "01m23s45"},  {9.999, "10.00"},
        {-0.5, "59m59s50"},   {std::numeric_limits<double>::quiet_NaN(), "--m--s--"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortLapTimeOrPlaceholder(c.seconds), c.text) << "seconds " << c.seconds;
    }
    for (int count = 0; count <= 65535; ++count) {
        const std::string longForm = formatLapTime(count / 100.0);
        const std::string shortForm = shortLapTimeOrPlaceholder(count / 100.0);
        if (count >= 6000) {
            ASSERT_EQ(shortForm, longForm) << count;
            continue;
        }
        char expected[16];
        // Below 6000 counts the short form is whole seconds without leading zeros, then two digits
        // of hundredths.
        std::snprintf(expected, sizeof expected, "%d.%02d", count / 100, count % 100);
        ASSERT_EQ(shortForm, expected) << count;
    }
}

}  // namespace
}  // namespace korimet
