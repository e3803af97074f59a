/*
 * Renders compareValues' result in two ways. effectTableRows gives rows of strings whose headings
 * and verdicts pass through the caller's Wording. effectJson gives a list with fixed keys,
 * verdicts named by effectVerdictName and numbers rounded to thousandths. effectFootnote puts the
 * interval's level into the translated footnote. None of it keeps state.
 */
#include "setup/effect/effect_format.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "setup/effect/effect_texts.h"

namespace korimet {

namespace {

namespace t = effecttexts;

// Thousandths: a mini-4WD's 0.2 % is a hundredth and a half of a second.
std::string seconds(double value, bool sign) {
    char text[40];
    // With sign set, a positive number gets its plus: 0.25 becomes +0.250 and -0.4 becomes -0.400.
    std::snprintf(text, sizeof text, sign ? "%+.3f" : "%.3f", value);
    return text;
}

std::string secondsOrDash(const std::optional<double>& value, bool sign) {
    return value ? seconds(*value, sign) : "-";
}

const char* verdictText(EffectVerdict verdict) {
    switch (verdict) {
        case EffectVerdict::Reference:
            return t::kReference;
        case EffectVerdict::Likely:
            return t::kLikely;
        case EffectVerdict::Noise:
            return t::kNoise;
        case EffectVerdict::NotSameDay:
            return t::kNotSameDay;
        case EffectVerdict::TooFewRuns:
            return t::kTooFewRuns;
        case EffectVerdict::NoLaps:
            // NoLaps, like any value outside the enumerators, ends at the return below.
            break;
    }
    return t::kNoLaps;
}

nlohmann::ordered_json thousandths(const std::optional<double>& value) {
    if (!value) return nullptr;
    // Rounds to the nearest thousandth as a number, so 1.23456 is written as 1.235; none becomes
    // JSON null.
    return std::round(*value * 1000.0) / 1000.0;
}

}  // namespace

std::vector<std::vector<std::string>> effectTableRows(const std::vector<ValueEffect>& values,
                                                      const Wording& wording) {
    std::vector<std::vector<std::string>> rows{
        {wording(t::kValue), wording(t::kRuns), wording(t::kLaps), wording(t::kTypicalLap),
         wording(t::kDifference), wording(t::kInterval), wording(t::kVerdict)}};
    for (const auto& v : values) {
        // An interval is shown only when both ends exist, as [low, high] with signs.
        const std::string interval =
            v.low && v.high ? "[" + seconds(*v.low, true) + ", " + seconds(*v.high, true) + "]"
                            : "-";
        rows.push_back({v.value, std::to_string(v.runs), std::to_string(v.laps),
                        secondsOrDash(v.typicalLap, false), secondsOrDash(v.difference, true),
                        interval, wording(verdictText(v.verdict))});
    }
    return rows;
}

std::string effectFootnote(const Wording& wording, double level) {
    char percent[16];
    // %g drops trailing zeros: a level of 0.975 gives 97.5 and 0.95 gives 95.
    std::snprintf(percent, sizeof percent, "%g", 100.0 * level);
    std::string text = wording(t::kFootnote);
    const auto at = text.find("%1");
    // Only the first %1 is replaced, and a wording without one is kept unchanged.
    if (at != std::string::npos) text.replace(at, 2, percent);
    return text;
}

nlohmann::ordered_json effectJson(const std::vector<ValueEffect>& values) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& v : values) {
        nlohmann::ordered_json j;
        j["value"] = v.value;
        j["runs"] = v.runs;
        j["laps"] = v.laps;
        j["typicalLap"] = thousandths(v.typicalLap);
        j["difference"] = thousandths(v.difference);
        j["low"] = thousandths(v.low);
        j["high"] = thousandths(v.high);
        j["verdict"] = std::string(effectVerdictName(v.verdict));
        list.push_back(j);
    }
    return list;
}

}  // namespace korimet
