/*
 * Builds test seasons. Draws wraps a 64-bit Mersenne Twister, and its first output seeds the
 * RunGenerator. generateSeason then draws each day's offset, drift and which value starts, and
 * each run's form and press fault. The generator drives each run, and only the run's confirmed
 * laps are kept. Every draw of Draws comes from one stream in a fixed order.
 */
#include "setup/effect/season_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "corrections/run_view.h"

namespace korimet {

namespace {

// Draws made from the engine's raw output, so a seed gives one season on every library.
class Draws {
  public:
    explicit Draws(std::uint64_t seed) : engine_(seed) {}
    std::uint64_t raw() { return engine_(); }
    double uniform(double low, double high) {
        // The top 53 bits times 2^-53 give a value in [0, 1) before scaling.
        return low + (high - low) * static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    }
    double normal() {
        // Box–Muller: taking 1 minus a draw puts u1 in (0, 1], so its log is finite.
        const double u1 = 1.0 - uniform(0.0, 1.0);
        const double u2 = uniform(0.0, 1.0);
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

  private:
    std::mt19937_64 engine_;
};

// Track days from April on, 28 to a month; a season has at most a few dozen.
std::string dayName(int day) {
    const auto twoDigits = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    // Day 0 is the first of the fourth month and day 28 the first of the fifth; after nine months
    // the months come round again.
    return "2026-" + twoDigits(4 + day / 28 % 9) + "-" + twoDigits(1 + day % 28);
}

}  // namespace

std::vector<EffectRun> generateSeason(const SeasonPlan& plan, std::uint64_t seed) {
    Draws draws(seed);
    RunGenerator generator(draws.raw());
    const bool kart = plan.kind == RunKind::Kart;
    const double season = kart ? draws.uniform(40.0, 60.0) : draws.uniform(5.0, 10.0);
    constexpr int kEachPerDay = 2;
    // Rounds up: 8 runs per value give 4 days, and 5 give 3.
    const int days = (plan.runsPerValue + kEachPerDay - 1) / kEachPerDay;

    std::vector<EffectRun> runs;
    int left[2] = {plan.runsPerValue, plan.runsPerValue};
    for (int day = 0; day < days; ++day) {
        const double offset = plan.dayOffset * draws.normal();
        const double drift = draws.uniform(-plan.dayDrift, plan.dayDrift);
        const int first = draws.uniform(0.0, 1.0) < 0.5 ? 0 : 1;
        const int today = std::min(left[0], kEachPerDay) + std::min(left[1], kEachPerDay);
        int done[2] = {0, 0};
        for (int slot = 0; slot < today; ++slot) {
            int value = (first + slot) % 2;
            // Once a value has had its share today the slot goes to the other. With left {1, 2}
            // and first 0, the three slots go to values 0, 1 and 1.
            if (done[value] >= std::min(left[value], kEachPerDay)) value = 1 - value;
            ++done[value];
            // through goes from 0 to 1 across the day's slots, so the drift grows from the first
            // run to the last; three slots give 0, 0.5 and 1.
            const double through = today > 1 ? static_cast<double>(slot) / (today - 1) : 0.0;
            double share = 1.0 + offset + drift * through + plan.runForm * draws.normal();
            // The second value is made faster by the plan's share of the lap.
            if (value == 1) share *= 1.0 - plan.effect;
            const double roll = draws.uniform(0.0, 1.0);
            // One roll decides the fault: below doublePress it is a double press, and in the next
            // missedPress of the range it is a missed one.
            const PressFault fault = roll < plan.doublePress ? PressFault::DoublePress
                                     : roll < plan.doublePress + plan.missedPress
                                         ? PressFault::MissedPress
                                         : PressFault::None;
            const auto made = generator.run(plan.kind, fault, season * share);
            runs.push_back({dayName(day), value == 0 ? kSeasonBefore : kSeasonAfter,
                            confirmedLaps(viewRun(made.data))});
        }
        left[0] -= done[0];
        left[1] -= done[1];
    }
    return runs;
}

}  // namespace korimet
