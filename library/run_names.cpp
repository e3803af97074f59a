/*
 * Checks and makes machine tags, hashes a run's downloaded fields into an identity, and finds a
 * date and time inside a file name. machineTagFrom spreads random bits over the tag's characters
 * in the alphabet that validMachineTag accepts. dateTimeInName tries each start that is not inside
 * a longer number. At each start, dateTimeAt reads the date, then the time, range-checking every
 * field, with numberAt and skipSeparator doing the digit and separator steps.
 */
#include "library/run_names.h"

#include <cmath>

#include "files/data_file.h"
#include "lapdata/run_statistics.h"

namespace korimet {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool validMachineTag(std::string_view tag) {
    // Only the first character must be a letter. The rest may also be a digit from 2 to 9, so 0
    // and 1 are refused anywhere.
    if (tag.size() != kMachineTagLength || !(tag[0] >= 'a' && tag[0] <= 'z')) return false;
    for (char c : tag) {
        if (!(c >= 'a' && c <= 'z') && !(c >= '2' && c <= '9')) return false;
    }
    return true;
}

std::string machineTagFrom(std::uint64_t bits) {
    constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz";
    constexpr std::string_view kAny = "abcdefghijklmnopqrstuvwxyz23456789";
    // The first character takes the bits modulo 26 and the next three take them modulo 34,
    // dividing the bits down after each. So 0 gives "aaaa", and 27 gives "bbaa" (27 % 26 = 1, then
    // 1 % 34 = 1, then zeros).
    std::string tag(1, kLetters[bits % kLetters.size()]);
    bits /= kLetters.size();
    while (tag.size() < kMachineTagLength) {
        tag += kAny[bits % kAny.size()];
        bits /= kAny.size();
    }
    return tag;
}

std::uint64_t runIdentity(const LapData& d) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // FNV-1a over each field's text, with each field closed by a newline byte so that "1","23" and
    // "12","3" hash differently.
    const auto add = [&hash](std::string_view text) {
        for (const unsigned char c : text) {
            hash ^= c;
            hash *= 0x100000001b3ULL;
        }
        hash ^= '\n';
        hash *= 0x100000001b3ULL;
    };
    const auto number = [&add](double value) {
        // A non-finite value such as NaN is written as "-", so it still adds a field and keeps the
        // later fields in place.
        add(std::isfinite(value) ? formatFileNumber(value) : "-");
    };
    const int counted = countedLaps(d);
    add(std::to_string(d.carId));
    add(std::to_string(counted));
    number(d.targetTime);
    number(d.extraValue1);
    number(d.extraValue2);
    add(std::to_string(d.raceMinutes));
    add(std::to_string(d.extraByte));
    // Only the first countedLaps laps are hashed, so laps beyond that count do not change the
    // identity.
    for (int i = 0; i < counted; ++i) number(d.laps[static_cast<std::size_t>(i)]);
    // 0 is kept free: a hash that happens to be 0 is reported as 1.
    return hash == 0 ? 1 : hash;
}

namespace {

// `count` digits at `at`, as a number.
std::optional<int> numberAt(std::string_view text, std::size_t at, std::size_t count) {
    // Too few characters left gives none rather than reading past the end.
    if (at + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool separator(char c) { return c == '-' || c == '_' || c == '.' || c == ':' || c == ' '; }

// After a number of `count` digits at `at`: where the next one starts, past one separator
// or none.
std::size_t skipSeparator(std::string_view text, std::size_t at) {
    return at < text.size() && separator(text[at]) ? at + 1 : at;
}

// For "2026-12-10T14:35:12": the year ends at 4 and '-' marks the date dashed. Month 12 is read at
// 5, the '-' at 7 matches, and day 10 is read at 8. The 'T' is skipped, then 14, 35 and 12 are
// read, each past a ':'.
std::optional<NameDateTime> dateTimeAt(std::string_view text, std::size_t at) {
    NameDateTime t;
    const auto year = numberAt(text, at, 4);
    if (!year || *year < 1980 || *year > 2099) return std::nullopt;
    // Either all separated or none: "2026-12-10", "20261210".
    std::size_t p = at + 4;
    // The character after the year decides whether the date is separated, and the second separator
    // must be the same character, so "2026-12.10" is refused.
    const bool dashed = p < text.size() && (text[p] == '-' || text[p] == '_' || text[p] == '.');
    if (dashed) ++p;
    const auto month = numberAt(text, p, 2);
    p += 2;
    if (dashed) {
        if (p >= text.size() || text[p] != text[at + 4]) return std::nullopt;
        ++p;
    }
    const auto day = numberAt(text, p, 2);
    p += 2;
    if (!month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
    // One separator or a 'T' may stand between date and time. Between time fields skipSeparator
    // allows one or none, so "143512" and "14-35-12" both read.
    if (p < text.size() && (separator(text[p]) || text[p] == 'T')) ++p;
    const auto hour = numberAt(text, p, 2);
    p = skipSeparator(text, p + 2);
    const auto minute = numberAt(text, p, 2);
    p = skipSeparator(text, p + 2);
    const auto second = numberAt(text, p, 2);
    if (!hour || !minute || !second || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    if (p + 2 < text.size() && isDigit(text[p + 2]))
        return std::nullopt;  // part of a longer number
    t = {*year, *month, *day, *hour, *minute, *second};
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    // kDays allows 29 for February, and the leap rule then refuses 29 February outside leap years
    // (2027 but not 2028). 2100 never gets here, since the year stops at 2099.
    if (t.day > kDays[t.month - 1] || (t.month == 2 && t.day == 29 && !leap)) return std::nullopt;
    return t;
}

}  // namespace

std::optional<NameDateTime> dateTimeInName(std::string_view name) {
    // Starts are tried left to right and the first full date and time wins; a date with no valid
    // time after it gives nothing at that start.
    for (std::size_t at = 0; at + 4 <= name.size(); ++at) {
        if (at > 0 && isDigit(name[at - 1])) continue;  // inside a longer number
        if (auto found = dateTimeAt(name, at)) return found;
    }
    return std::nullopt;
}

}  // namespace korimet
