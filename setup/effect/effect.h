#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corrections/run_view.h"

// Whether a setting made the car faster: the runs behind each value of a setup note, and the
// difference from the value run most, told apart from the day's noise.
namespace korimet {

// One run as the comparison takes it.
struct EffectRun {
    std::string day;           // YYYY-MM-DD: runs of one day share the track's conditions
    std::string value;         // the note's value for this run
    std::vector<double> laps;  // seconds, confirmed laps only (see confirmedLaps)
    friend bool operator==(const EffectRun&, const EffectRun&) = default;
};

// The laps that count for a run's pace: a lap that looks mis-pressed is no lap driven, and the
// lap a double press shortened is not one either, until the racer corrects the run.
std::vector<double> confirmedLaps(const RunView& view);

enum class EffectVerdict {
    Reference,   // the value the others are compared with
    Likely,      // the interval leaves out zero: larger than the noise
    Noise,       // the interval holds zero
    NotSameDay,  // never run on a day the reference was: no difference to give
    TooFewRuns,  // a difference but nothing to judge its noise by
    NoLaps,      // no run of this value has a confirmed lap
};

// "reference", "likely", "noise", "not-same-day", "too-few-runs", "no-laps". Published in
// JSON: never changes.
std::string_view effectVerdictName(EffectVerdict verdict);

// How sure an interval is that it holds the true difference. Not 95 %: on generated seasons
// (bench/effect_rates.cpp) a 95 % interval calls no effect likely in 5 % of seasons, and a
// little more with the uneven medians of long mini-4WD runs; at this level it stays near
// 2.5 %, below 5 % with room for the scatter of any one season set.
inline constexpr double kEffectLevel = 0.975;

struct ValueEffect {
    std::string value;
    int runs = 0;  // runs with at least one confirmed lap
    int laps = 0;  // their confirmed laps
    // The median of the runs' typical laps (each the median of its confirmed laps).
    std::optional<double> typicalLap;
    // Seconds per lap against the reference on the days both were run, positive when slower,
    // and its interval (kEffectLevel).
    std::optional<double> difference;
    std::optional<double> low;
    std::optional<double> high;
    int sharedDays = 0;  // days with runs of both this value and the reference
    EffectVerdict verdict = EffectVerdict::NoLaps;
    friend bool operator==(const ValueEffect&, const ValueEffect&) = default;
};

// One entry per value: the reference first (the value with the most runs, the first by name
// of equal ones), then the others by name. A run is the unit, as laps within a run are not
// independent: each run gives its median lap, and a value is compared with the reference
// within days (a day's own offset taken out), pooled over the days both were run, with a
// t interval on the runs' scatter within their days.
std::vector<ValueEffect> compareValues(const std::vector<EffectRun>& runs,
                                       double level = kEffectLevel);

// Student's t distribution with `degreesOfFreedom` (at least 1): the share below t, and the t
// below which `probability` lies (not a number outside 0 < probability < 1).
double studentT(double t, int degreesOfFreedom);
double studentTQuantile(double probability, int degreesOfFreedom);

}  // namespace korimet
