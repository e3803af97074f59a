/*
 * Turns a lap time in seconds into the "MMmSSsHH" text and its variants. tryFormatLapTime does the
 * work and returns nothing for a value it cannot show. formatLapTime turns that nothing into a
 * LapTimeRangeError, and lapTimeOrPlaceholder turns it into kNoLapTimeText.
 * shortLapTimeOrPlaceholder rounds laps under a minute the same way and hands every other value to
 * lapTimeOrPlaceholder.
 */
#include "lapdata/lap_time.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "lapdata/numeric_picture.h"

namespace korimet {

LapTimeRangeError::LapTimeRangeError(double seconds)
    : std::range_error("lap time outside the range that can be shown"), seconds_(seconds) {}

std::optional<std::string> tryFormatLapTime(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double hours = std::floor(seconds / 3600.0);
    const double hourSeconds = hours * 3600.0;
    // The hour product is 32-bit signed arithmetic; beyond that there is no text.
    if (hourSeconds > std::numeric_limits<std::int32_t>::max() ||
        hourSeconds < std::numeric_limits<std::int32_t>::min()) {
        return std::nullopt;
    }
    // Taking off the floored hours leaves a rest inside the hour, also for negatives: -5 gives
    // hours -1 and rest 3595, so 59 minutes 55 seconds, "59m55s00".
    double rest = seconds - hourSeconds;
    auto minutes = static_cast<std::int64_t>(std::floor(rest / 60.0));
    rest -= static_cast<double>(minutes) * 60.0;
    auto whole = static_cast<std::int64_t>(std::floor(rest));
    auto hundredths = static_cast<std::int64_t>(
        roundHalfAwayFromZero((rest - static_cast<double>(whole)) * 100.0));
    // A fraction of .995 or more rounds to 100 hundredths: carry it, never show "s100".
    if (hundredths >= 100) {
        hundredths -= 100;
        ++whole;
    }
    if (whole >= 60) {
        whole -= 60;
        ++minutes;
    }
    // The carries can reach a full hour: 3599.996 gives 59m59s and 100 hundredths, which carry to
    // 60 seconds, then 60 minutes, shown as "00m00s00".
    if (minutes >= 60) minutes -= 60;
    return formatPicture00(static_cast<double>(minutes)) + "m" +
           formatPicture00(static_cast<double>(whole)) + "s" +
           formatPicture00(static_cast<double>(hundredths));
}

std::string formatLapTime(double seconds) {
    auto text = tryFormatLapTime(seconds);
    if (!text) throw LapTimeRangeError(seconds);
    return *text;
}

std::string lapTimeOrPlaceholder(double seconds) {
    return tryFormatLapTime(seconds).value_or(kNoLapTimeText);
}

std::string shortLapTimeOrPlaceholder(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 60.0) {
        return lapTimeOrPlaceholder(seconds);
    }
    // Rounded as formatLapTime rounds, so both forms name the same hundredth.
    auto whole = static_cast<int>(std::floor(seconds));
    auto hundredths =
        static_cast<int>(roundHalfAwayFromZero((seconds - static_cast<double>(whole)) * 100.0));
    if (hundredths >= 100) {
        hundredths -= 100;
        ++whole;
    }
    // 59.996 rounds to 60.00 here, so it goes to the long form as "01m00s00".
    if (whole >= 60) return lapTimeOrPlaceholder(seconds);
    return std::to_string(whole) + (hundredths < 10 ? ".0" : ".") + std::to_string(hundredths);
}

}  // namespace korimet
