#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "corrections/run_generator.h"
#include "setup/effect/effect.h"

// Generated test seasons of one car with two values of a setting, to measure how often the
// effect comparison calls a known difference likely, and how often it calls none likely.
namespace korimet {

struct SeasonPlan {
    RunKind kind = RunKind::Kart;
    int runsPerValue = 8;  // spread over days of two runs of each value
    double effect = 0.0;   // how much faster the second value is, as a share of the lap
    double dayOffset =
        0.015;  // the scatter of a day's pace against the season's, a share of the lap
    double dayDrift =
        0.01;  // at most this share of the lap from the first run of a day to its last
    double runForm = 0.003;     // the scatter of one run's pace around its day's
    double doublePress = 0.10;  // the chance of a run with a double press
    double missedPress = 0.05;  // and of one with a missed press
};

// The names of the two values: the first as run before, the second with the change.
inline constexpr const char* kSeasonBefore = "before";
inline constexpr const char* kSeasonAfter = "after";

// A season's runs as the comparison takes them: days with their own track offset and a drift
// through the day, the two values in turn (which comes first is drawn per day), mis-presses
// as the generator makes them, and each run's confirmed laps as the program would count them.
// The same seed gives the same season.
std::vector<EffectRun> generateSeason(const SeasonPlan& plan, std::uint64_t seed);

}  // namespace korimet
