/*
 * Turns runs tagged with a setting's value into one verdict per value. compareValues reduces each
 * run to the median of its laps and picks the value with the most such runs as the reference. For
 * every other value it asks dayCentredDifference for a within-day least-squares step and its
 * interval. The interval's width comes from studentTQuantile, which bisects studentT, which rests
 * on regularizedBeta. The helpers keep no state between calls.
 */
#include "setup/effect/effect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>

namespace korimet {

namespace {

// Takes the list by value because nth_element reorders it. Needs at least one value, and both
// calls pass only non-empty lists. For an even count the lower middle is the largest element left
// before the upper one: {4, 1, 3, 2} gives upper 3, lower 2 and a median of 2.5.
double median(std::vector<double> values) {
    const auto middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) return upper;
    const double lower =
        *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle));
    return (lower + upper) / 2.0;
}

// A run reduced to its typical lap: a spin, a warm-up lap or a lap left in by mistake moves a
// median little.
struct RunPoint {
    std::string day;
    double typical = 0.0;
};

struct ValueRuns {
    std::vector<RunPoint> points;
    // Confirmed laps summed over the runs that had any.
    int laps = 0;
};

struct Difference {
    double estimate = 0.0;
    std::optional<double> halfWidth;  // none without degrees of freedom left
    int days = 0;
};

// The least-squares difference of a model with one level per day and one step for the value:
// each run's typical lap and its value taken relative to its day's mean. Days without both
// values say nothing about the step and are left out.
std::optional<Difference> dayCentredDifference(const ValueRuns& value, const ValueRuns& reference,
                                               double level) {
    struct DayCell {
        std::vector<double> value;
        std::vector<double> reference;
    };
    // Keyed by day so each day's value runs and reference runs meet in one cell. erase_if then
    // drops days lacking either side, which also keeps sxx above zero below.
    std::map<std::string, DayCell> days;
    for (const auto& p : value.points) days[p.day].value.push_back(p.typical);
    for (const auto& p : reference.points) days[p.day].reference.push_back(p.typical);
    std::erase_if(
        days, [](const auto& d) { return d.second.value.empty() || d.second.reference.empty(); });
    if (days.empty()) return std::nullopt;

    struct Centred {
        double x = 0.0;
        double y = 0.0;
    };
    std::vector<Centred> centred;
    for (const auto& [day, cell] : days) {
        // x is 1 for a run of the value and 0 for a run of the reference, less the day's mean of
        // x; y is the typical lap less the day's mean. Example: value runs 50.2 and 50.4 with
        // reference runs 50.0 and 50.0 on one day give meanY 50.15, meanX 0.5, x of ±0.5, sxx 1.0
        // and sxy 0.3. The estimate is 0.3, so the value is slower by that much.
        const double n = static_cast<double>(cell.value.size() + cell.reference.size());
        double sum = 0.0;
        for (const double y : cell.value) sum += y;
        for (const double y : cell.reference) sum += y;
        const double meanY = sum / n;
        const double meanX = static_cast<double>(cell.value.size()) / n;
        for (const double y : cell.value) centred.push_back({1.0 - meanX, y - meanY});
        for (const double y : cell.reference) centred.push_back({-meanX, y - meanY});
    }
    double sxx = 0.0;
    double sxy = 0.0;
    for (const auto& c : centred) {
        sxx += c.x * c.x;
        sxy += c.x * c.y;
    }
    Difference difference;
    difference.estimate = sxy / sxx;
    difference.days = static_cast<int>(days.size());
    // One mean per day and the step are fitted; what is left judges the noise.
    const int freedom = static_cast<int>(centred.size()) - difference.days - 1;
    // With one run of each side per day, freedom is the number of days minus 1, so a single day of
    // one run each leaves no halfWidth and the caller reports TooFewRuns.
    if (freedom >= 1) {
        double residual = 0.0;
        for (const auto& c : centred) {
            const double r = c.y - difference.estimate * c.x;
            residual += r * r;
        }
        const double standardError = std::sqrt(residual / freedom / sxx);
        // The two-sided interval puts (1 - level) / 2 in each tail, so at the default 0.975 the
        // quantile is taken at 0.9875.
        difference.halfWidth = studentTQuantile(0.5 + level / 2.0, freedom) * standardError;
    }
    return difference;
}

// The regularized incomplete beta function I_x(a, b), by its continued fraction (modified
// Lentz), on the side of x where it converges fast.
double regularizedBeta(double x, double a, double b) {
    // Outside (0, 1) the function sits at its limits, which also keeps log(x) and log1p(-x) below
    // finite.
    if (x <= 0.0) return 0.0;
    if (x >= 1.0) return 1.0;
    // Past this point the fraction converges slowly, so the identity I_x(a, b) = 1 - I_{1-x}(b, a)
    // is used. The swapped call lands below its own threshold, so this recurses at most once.
    if (x > (a + 1.0) / (a + b + 2.0)) return 1.0 - regularizedBeta(1.0 - x, b, a);
    // front is x^a (1-x)^b / (a B(a, b)), built in logs so that large a or b do not overflow.
    const double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                  a * std::log(x) + b * std::log1p(-x)) /
                         a;
    // kTiny replaces a divisor near zero so the Lentz recurrences never divide by zero.
    constexpr double kTiny = 1e-300;
    double c = 1.0;
    double d = 1.0 - (a + b) * x / (a + 1.0);
    d = 1.0 / (std::abs(d) < kTiny ? kTiny : d);
    double f = d;
    // Each m applies the even term and then the odd one. Convergence is tested after the odd term,
    // and after 500 rounds the current value is returned as it stands.
    for (int m = 1; m <= 500; ++m) {
        for (const bool even : {true, false}) {
            const double numerator =
                even ? m * (b - m) * x / ((a + 2.0 * m - 1.0) * (a + 2.0 * m))
                     : -(a + m) * (a + b + m) * x / ((a + 2.0 * m) * (a + 2.0 * m + 1.0));
            d = 1.0 + numerator * d;
            d = 1.0 / (std::abs(d) < kTiny ? kTiny : d);
            c = 1.0 + numerator / c;
            if (std::abs(c) < kTiny) c = kTiny;
            const double step = c * d;
            f *= step;
            if (!even && std::abs(step - 1.0) < 1e-15) return front * f;
        }
    }
    return front * f;
}

}  // namespace

// Pairs laps with their refused flags by index, so a lap past the shorter list is left out.
std::vector<double> confirmedLaps(const RunView& view) {
    std::vector<double> laps;
    const std::size_t n = std::min(view.refused.size(), view.data.laps.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!view.refused[i]) laps.push_back(view.data.laps[i]);
    }
    return laps;
}

// A value outside the enumerators falls out of the switch and is named like NoLaps.
std::string_view effectVerdictName(EffectVerdict verdict) {
    switch (verdict) {
        case EffectVerdict::Reference:
            return "reference";
        case EffectVerdict::Likely:
            return "likely";
        case EffectVerdict::Noise:
            return "noise";
        case EffectVerdict::NotSameDay:
            return "not-same-day";
        case EffectVerdict::TooFewRuns:
            return "too-few-runs";
        case EffectVerdict::NoLaps:
            return "no-laps";
    }
    return "no-laps";
}

std::vector<ValueEffect> compareValues(const std::vector<EffectRun>& runs, double level) {
    std::map<std::string, ValueRuns> byValue;
    for (const auto& run : runs) {
        // Indexed before the empty check, so a value whose runs all lack laps still gets an entry
        // and later the NoLaps verdict.
        auto& value = byValue[run.value];
        if (run.laps.empty()) continue;
        value.points.push_back({run.day, median(run.laps)});
        value.laps += static_cast<int>(run.laps.size());
    }

    // The map is in name order, so the first of equal counts wins.
    const ValueRuns* reference = nullptr;
    std::string referenceName;
    // The strict > keeps the earlier name among ties. When no value has a lap, reference stays
    // null, and every entry then takes the NoLaps branch before reference is dereferenced.
    for (const auto& [name, value] : byValue) {
        if (!value.points.empty() &&
            (!reference || value.points.size() > reference->points.size())) {
            reference = &value;
            referenceName = name;
        }
    }

    std::vector<ValueEffect> result;
    for (const auto& [name, value] : byValue) {
        ValueEffect effect;
        effect.value = name;
        effect.runs = static_cast<int>(value.points.size());
        effect.laps = value.laps;
        if (value.points.empty()) {
            effect.verdict = EffectVerdict::NoLaps;
            result.push_back(effect);
            continue;
        }
        std::vector<double> typicals;
        for (const auto& p : value.points) typicals.push_back(p.typical);
        effect.typicalLap = median(typicals);
        if (reference == &value) {
            effect.verdict = EffectVerdict::Reference;
            std::set<std::string> days;
            for (const auto& p : value.points) days.insert(p.day);
            effect.sharedDays = static_cast<int>(days.size());
            // The reference goes to the front while the others keep the map's name order. Its
            // sharedDays counts its own distinct days.
            result.insert(result.begin(), effect);
            continue;
        }
        const auto difference = dayCentredDifference(value, *reference, level);
        if (!difference) {
            effect.verdict = EffectVerdict::NotSameDay;
            result.push_back(effect);
            continue;
        }
        effect.difference = difference->estimate;
        effect.sharedDays = difference->days;
        if (!difference->halfWidth) {
            effect.verdict = EffectVerdict::TooFewRuns;
        } else {
            effect.low = difference->estimate - *difference->halfWidth;
            effect.high = difference->estimate + *difference->halfWidth;
            // Likely when the whole interval lies on one side of zero: [+0.05, +0.31] is Likely,
            // and [-0.02, +0.31] is Noise.
            effect.verdict = *effect.low > 0.0 || *effect.high < 0.0 ? EffectVerdict::Likely
                                                                     : EffectVerdict::Noise;
        }
        result.push_back(effect);
    }
    return result;
}

double studentT(double t, int degreesOfFreedom) {
    const double df = std::max(degreesOfFreedom, 1);
    const double tail = 0.5 * regularizedBeta(df / (df + t * t), df / 2.0, 0.5);
    return t >= 0.0 ? 1.0 - tail : tail;
}

double studentTQuantile(double probability, int degreesOfFreedom) {
    // Written as a negation so that a NaN probability also returns NaN.
    if (!(probability > 0.0 && probability < 1.0)) return std::nan("");
    // Below 0.5 the distribution's symmetry gives the negated upper quantile.
    if (probability < 0.5) return -studentTQuantile(1.0 - probability, degreesOfFreedom);
    // The distribution function rises steadily: halve the bracket to the last bit.
    double low = 0.0;
    double high = 1.0;
    while (studentT(high, degreesOfFreedom) < probability) high *= 2.0;
    // Stops after 200 halvings or once the bracket is within 1e-12 of its upper end.
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = (low + high) / 2.0;
        (studentT(middle, degreesOfFreedom) < probability ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

}  // namespace korimet
