/*
 * Tests how setting values are compared over a season of timed runs. It covers which laps of a run
 * count as confirmed, how runs become a typical lap, and how each value is judged against the
 * reference, which is the value run most often. Values are compared on days when both ran, so a
 * day's own pace cancels, and the intervals come from the Student t quantile tested near the end.
 * Designed cases check verdicts and textbook intervals exactly. Random seasons check that day
 * offsets, steps and run order leave the numbers alone.
 */
#include "setup/effect/effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "corrections/lap_corrections.h"
#include "corrections/run_generator.h"
#include "corrections/run_view.h"
#include "setup/effect/season_generator.h"

namespace korimet {
namespace {

// Wraps plain lap times in the run record the correction code reads, for car 7 with no target
// time. The lap count is narrowed to one byte, so callers pass short lists.
LapData runOf(const std::vector<double>& laps) {
    LapData data;
    data.carId = 7;
    data.targetTime = kNoTargetTime;
    data.lapCount = static_cast<std::uint8_t>(laps.size());
    for (std::size_t i = 0; i < laps.size(); ++i) data.laps[i] = laps[i];
    return data;
}

// A run whose median lap is `typical`, with an odd slow lap that a median leaves alone.
EffectRun run(const std::string& day, const std::string& value, double typical) {
    // Sorted, the laps are typical-0.2, typical-0.1, typical, typical+0.1 and typical+9.0, so the
    // middle one is typical.
    return {day, value, {typical - 0.2, typical, typical + 0.1, typical + 9.0, typical - 0.1}};
}

// Callers assert on the result before dereferencing, since an absent value gives nullptr.
const ValueEffect* find(const std::vector<ValueEffect>& result, const std::string& value) {
    for (const auto& v : result) {
        if (v.value == value) return &v;
    }
    return nullptr;
}

TEST(ConfirmedLaps, LeaveOutWhatLooksMisPressed) {
    struct Case {
        const char* what;
        std::vector<double> laps;
        std::vector<Correction> corrections;
        std::vector<double> confirmed;
    };
    // A 0.4 s lap marks a double press, and a lap near 100 s marks a missed one. Once the racer
    // corrects the run, the correction is used instead: merging 0.4 into 49.8 gives one 50.2 lap,
    // and splitting 100.4 gives two.
    const std::vector<Case> cases{
        {"every lap of a clean run", {50.1, 50.3, 49.9, 50.0}, {}, {50.1, 50.3, 49.9, 50.0}},
        {"a double press: the short lap and the lap it shortened",
         {50.1, 0.4, 49.8, 50.0, 50.2},
         {},
         {50.1, 50.0, 50.2}},
        {"a double press at the end: the short lap and the one before",
         {50.1, 50.0, 50.2, 0.4},
         {},
         {50.1, 50.0}},
        {"a missed press: the long lap", {50.1, 100.3, 50.0, 50.2}, {}, {50.1, 50.0, 50.2}},
        {"a double press merged by the racer counts as one lap",
         {50.1, 0.4, 49.8, 50.0, 50.2},
         {{CorrectionKind::MergeIntoNext, 1}},
         {50.1, 50.2, 50.0, 50.2}},
        {"a missed press split by the racer counts as two laps",
         {50.1, 100.4, 50.0, 50.2},
         {{CorrectionKind::Split, 1}},
         {50.1, 50.2, 50.2, 50.0, 50.2}},
        {"a lap the racer left out",
         {50.1, 55.0, 50.0, 50.2},
         {{CorrectionKind::LeaveOut, 1}},
         {50.1, 50.0, 50.2}},
        {"too few laps to judge: all of them", {50.1, 0.4}, {}, {50.1, 0.4}},
        {"no laps", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunCorrections corrections(runOf(c.laps));
        // Every correction must be accepted, or the confirmed laps would belong to a different
        // run.
        for (const auto& step : c.corrections) {
            ASSERT_EQ(corrections.apply(step), CorrectionRefusal::None);
        }
        const auto confirmed = confirmedLaps(viewRun(corrections));
        ASSERT_EQ(confirmed.size(), c.confirmed.size());
        for (std::size_t i = 0; i < confirmed.size(); ++i) {
            EXPECT_NEAR(confirmed[i], c.confirmed[i], 1e-9) << i;
        }
    }
}

TEST(EffectComparison, VerdictsOnDesignedSeasons) {
    struct Expect {
        std::string value;
        EffectVerdict verdict;
        int runs;
        std::optional<double> difference;  // about, within 0.05 s; none: no difference given
    };
    struct Case {
        const char* what;
        std::vector<EffectRun> runs;
        std::vector<Expect> expect;  // in the order given
    };
    using V = EffectVerdict;
    // Three days, the second a second slower and the third faster, with a little scatter.
    const auto season = [](const std::string& value, double typical) {
        std::vector<EffectRun> runs;
        const std::vector<std::pair<std::string, double>> days{
            {"2026-05-01", 0.0}, {"2026-05-08", 1.0}, {"2026-05-15", -0.7}};
        const double scatter[] = {0.05, -0.04, 0.03, -0.06, 0.02, -0.01};
        // B starts three places further into the scatter, so its runs don't move in step with A's.
        // On the first day B gets -0.06 and 0.02, where A gets 0.05 and -0.04.
        int k = value == "A" ? 0 : 3;
        for (const auto& [day, offset] : days) {
            runs.push_back(run(day, value, typical + offset + scatter[k++ % 6]));
            runs.push_back(run(day, value, typical + offset + scatter[k++ % 6]));
        }
        return runs;
    };
    const auto join = [](std::vector<EffectRun> a, const std::vector<EffectRun>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The reference comes first in every case. One run of each value on one day leaves no degrees
    // of freedom for a pooled interval, so B keeps -1.0 but gets TooFewRuns. C in the last case
    // runs only on a day without A, so it has no difference.
    const std::vector<Case> cases{
        {"a clearly faster value",
         join(season("A", 50.0), season("B", 49.5)),
         {{"A", V::Reference, 6, std::nullopt}, {"B", V::Likely, 6, -0.5}}},
        {"a clearly slower value",
         join(season("A", 50.0), season("B", 50.5)),
         {{"A", V::Reference, 6, std::nullopt}, {"B", V::Likely, 6, 0.5}}},
        {"the same pace is noise",
         join(season("A", 50.0), season("B", 50.0)),
         {{"A", V::Reference, 6, std::nullopt}, {"B", V::Noise, 6, 0.0}}},
        {"never run on a day of the reference",
         {run("2026-05-01", "A", 50.0), run("2026-05-01", "A", 50.1), run("2026-05-02", "A", 50.2),
          run("2026-05-03", "B", 48.0), run("2026-05-03", "B", 48.1)},
         {{"A", V::Reference, 3, std::nullopt}, {"B", V::NotSameDay, 2, std::nullopt}}},
        {"one run of each value on one day gives a difference but no judgement",
         {run("2026-05-01", "A", 50.0), run("2026-05-01", "B", 49.0)},
         {{"A", V::Reference, 1, std::nullopt}, {"B", V::TooFewRuns, 1, -1.0}}},
        {"a value without a confirmed lap",
         join(season("A", 50.0), {{"2026-05-01", "C", {}}, {"2026-05-08", "C", {}}}),
         {{"A", V::Reference, 6, std::nullopt}, {"C", V::NoLaps, 0, std::nullopt}}},
        {"the value run most is the reference, whatever its name",
         {run("2026-05-01", "A", 50.0), run("2026-05-01", "Z", 50.0), run("2026-05-01", "Z", 50.1),
          run("2026-05-01", "Z", 49.9)},
         {{"Z", V::Reference, 3, std::nullopt}, {"A", V::Noise, 1, 0.0}}},
        {"equal runs: the first by name is the reference",
         {run("2026-05-01", "B", 50.0), run("2026-05-01", "A", 50.0), run("2026-05-01", "B", 50.1),
          run("2026-05-01", "A", 49.9)},
         {{"A", V::Reference, 2, std::nullopt}, {"B", V::Noise, 2, 0.1}}},
        // Only the slow second day has both: counted across days, the change would look
        // 0.7 s slower.
        {"a day's own pace is taken out",
         {run("2026-05-01", "A", 50.0), run("2026-05-01", "A", 50.05),
          run("2026-05-01", "A", 49.95), run("2026-05-02", "A", 51.0),
          run("2026-05-02", "A", 51.05), run("2026-05-02", "B", 50.7),
          run("2026-05-02", "B", 50.72)},
         {{"A", V::Reference, 5, std::nullopt}, {"B", V::Likely, 2, -0.3}}},
        {"several values, each against the reference",
         join(join(season("A", 50.0), season("B", 49.5)),
              {run("2026-06-01", "C", 49.0), run("2026-06-01", "C", 49.1)}),
         {{"A", V::Reference, 6, std::nullopt},
          {"B", V::Likely, 6, -0.5},
          {"C", V::NotSameDay, 2, std::nullopt}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the day-pace case, B is compared on the second day only. Its runs average 50.71
        // against A's 51.025, about -0.315, which is within 0.05 of -0.3.
        const auto result = compareValues(c.runs);
        ASSERT_EQ(result.size(), c.expect.size());
        for (std::size_t i = 0; i < result.size(); ++i) {
            const auto& got = result[i];
            const auto& want = c.expect[i];
            SCOPED_TRACE(want.value);
            EXPECT_EQ(got.value, want.value);
            EXPECT_EQ(got.verdict, want.verdict) << effectVerdictName(got.verdict);
            EXPECT_EQ(got.runs, want.runs);
            EXPECT_EQ(got.difference.has_value(), want.difference.has_value());
            if (got.difference && want.difference) {
                EXPECT_NEAR(*got.difference, *want.difference, 0.05);
            }
            // An interval exactly when there is a judgement, and it holds its difference.
            const bool judged = got.verdict == V::Likely || got.verdict == V::Noise;
            EXPECT_EQ(got.low.has_value(), judged);
            EXPECT_EQ(got.high.has_value(), judged);
            if (judged) {
                EXPECT_LE(*got.low, *got.difference);
                EXPECT_GE(*got.high, *got.difference);
                EXPECT_EQ(got.verdict == V::Likely, *got.low > 0.0 || *got.high < 0.0);
            }
            EXPECT_EQ(got.typicalLap.has_value(), got.runs > 0);
        }
    }
}

// With one run of each value a day the comparison is the paired t interval over the days'
// differences; on one day it is the pooled two-sample t interval.
TEST(EffectComparison, IntervalsOfTheTextbookDesigns) {
    struct Case {
        const char* what;
        std::vector<std::vector<double>> reference;  // typical laps, a list per day
        std::vector<std::vector<double>> value;
    };
    const std::vector<Case> cases{
        {"paired over four days",
         {{50.0}, {51.2}, {49.5}, {50.4}},
         {{49.8}, {51.1}, {49.6}, {50.0}}},
        {"paired over two days", {{50.0}, {52.0}}, {{49.1}, {51.6}}},
        {"two samples on one day", {{50.0, 50.3, 49.8, 50.1}}, {{49.7, 49.9, 49.5}}},
        {"two samples, one run against three", {{50.0, 50.3, 49.8}}, {{49.7}}},
    };
    const auto mean = [](const std::vector<double>& x) {
        double sum = 0.0;
        for (const double v : x) sum += v;
        return sum / static_cast<double>(x.size());
    };
    const auto squares = [&](const std::vector<double>& x) {
        const double m = mean(x);
        double sum = 0.0;
        for (const double v : x) sum += (v - m) * (v - m);
        return sum;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EffectRun> runs;
        for (std::size_t d = 0; d < c.reference.size(); ++d) {
            const std::string day = "2026-09-1" + std::to_string(d);
            for (const double t : c.reference[d]) runs.push_back(run(day, "A", t));
            for (const double t : c.value[d]) runs.push_back(run(day, "B", t));
        }
        double difference = 0.0;
        double halfWidth = 0.0;
        // With several days this is the paired design, where d holds value minus reference for
        // each day. In the four-day case d is -0.2, -0.1, 0.1 and -0.4, with mean -0.15, and the
        // half width is the t quantile with 3 degrees of freedom times sqrt(SS/(n-1)/n).
        if (c.reference.size() > 1) {
            std::vector<double> d;
            for (std::size_t i = 0; i < c.reference.size(); ++i) {
                d.push_back(c.value[i][0] - c.reference[i][0]);
            }
            const int n = static_cast<int>(d.size());
            difference = mean(d);
            halfWidth = studentTQuantile(0.5 + kEffectLevel / 2.0, n - 1) *
                        std::sqrt(squares(d) / (n - 1) / n);
        } else {
            // On one day the pooled interval has na+nb-2 degrees of freedom: 4+3-2 = 5 in the
            // third case and 3+1-2 = 2 in the fourth, where the single run adds no squares.
            const auto& a = c.reference[0];
            const auto& b = c.value[0];
            const double na = static_cast<double>(a.size());
            const double nb = static_cast<double>(b.size());
            const int df = static_cast<int>(na + nb) - 2;
            difference = mean(b) - mean(a);
            halfWidth = studentTQuantile(0.5 + kEffectLevel / 2.0, df) *
                        std::sqrt((squares(a) + squares(b)) / df * (1.0 / na + 1.0 / nb));
        }
        const auto result = compareValues(runs);
        const auto* b = find(result, "B");
        ASSERT_TRUE(b && b->difference && b->low && b->high);
        // run() makes each run's typical lap exactly t, so the result must match the textbook to
        // 1e-9.
        EXPECT_NEAR(*b->difference, difference, 1e-9);
        EXPECT_NEAR(*b->low, difference - halfWidth, 1e-9);
        EXPECT_NEAR(*b->high, difference + halfWidth, 1e-9);
    }
}

TEST(EffectComparison, CountsRunsLapsAndTheTypicalLap) {
    const std::vector<EffectRun> runs{
        {"2026-05-01", "A", {50.0, 50.4, 70.0}},  // median 50.4
        {"2026-05-01", "A", {49.0, 49.2}},        // median 49.1
        {"2026-05-02", "A", {50.0}},              // median 50.0
        {"2026-05-02", "A", {}},                  // nothing confirmed: not a run behind it
        {"2026-05-01", "B", {48.0, 48.2, 48.4, 60.0}},
    };
    // A's three counted runs have medians 50.4, 49.1 and 50.0, and their median is 50.0. The empty
    // fourth run adds neither a run nor a lap, which leaves 3 runs and 3+2+1 = 6 laps. B's four
    // laps have median (48.2+48.4)/2 = 48.3.
    const auto result = compareValues(runs);
    const auto* a = find(result, "A");
    const auto* b = find(result, "B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->runs, 3);
    EXPECT_EQ(a->laps, 6);
    ASSERT_TRUE(a->typicalLap);
    EXPECT_DOUBLE_EQ(*a->typicalLap, 50.0);
    EXPECT_EQ(a->sharedDays, 2);
    EXPECT_EQ(b->runs, 1);
    EXPECT_EQ(b->laps, 4);
    ASSERT_TRUE(b->typicalLap);
    EXPECT_DOUBLE_EQ(*b->typicalLap, 48.3);
    EXPECT_EQ(b->sharedDays, 1);
}

TEST(EffectComparison, NothingToCompare) {
    // Values with only empty runs are still listed, each as NoLaps, and none is made the
    // reference.
    EXPECT_TRUE(compareValues({}).empty());
    const auto result = compareValues({{"2026-05-01", "A", {}}, {"2026-05-01", "B", {}}});
    ASSERT_EQ(result.size(), 2u);
    for (const auto& v : result) {
        EXPECT_EQ(v.verdict, EffectVerdict::NoLaps);
        EXPECT_FALSE(v.typicalLap);
    }
}

// Random seasons of two or three values over a few days, with scatter.
std::vector<EffectRun> randomSeason(std::mt19937_64& engine) {
    // Some values miss days and some runs are empty. The third value has a non-ASCII name.
    std::uniform_int_distribution<int> dayCount(1, 5), runCount(0, 4), lapCount(0, 12);
    std::normal_distribution<double> pace(0.0, 0.3);
    const int days = dayCount(engine);
    const std::vector<std::string> values{"A", "B", "モーター B"};
    std::vector<EffectRun> runs;
    for (int d = 0; d < days; ++d) {
        const std::string day = "2026-07-0" + std::to_string(d + 1);
        for (const auto& value : values) {
            for (int r = runCount(engine); r > 0; --r) {
                const double typical = 45.0 + pace(engine);
                EffectRun run{day, value, {}};
                for (int l = lapCount(engine); l > 0; --l)
                    run.laps.push_back(typical + pace(engine));
                runs.push_back(run);
            }
        }
    }
    return runs;
}

// Compares results field by field: b's difference, low and high must equal a's plus shift, within
// 1e-7. The typical lap is left out because both a day offset and a step move it.
void expectSameNumbers(const std::vector<ValueEffect>& a, const std::vector<ValueEffect>& b,
                       double shift = 0.0) {
    ASSERT_EQ(a.size(), b.size());
    const auto near = [](const std::optional<double>& x, const std::optional<double>& y,
                         double by) {
        EXPECT_EQ(x.has_value(), y.has_value());
        if (x && y) {
            EXPECT_NEAR(*x + by, *y, 1e-7);
        }
    };
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].value, b[i].value);
        // A step moves the interval, and with it maybe the verdict.
        if (shift == 0.0) {
            EXPECT_EQ(a[i].verdict, b[i].verdict);
        }
        EXPECT_EQ(a[i].runs, b[i].runs);
        EXPECT_EQ(a[i].laps, b[i].laps);
        near(a[i].difference, b[i].difference, shift);
        near(a[i].low, b[i].low, shift);
        near(a[i].high, b[i].high, shift);
    }
}

TEST(EffectComparison, ADaysOwnPaceNeverMovesADifference) {
    std::mt19937_64 engine(33);
    for (int round = 0; round < 300; ++round) {
        auto runs = randomSeason(engine);
        const auto before = compareValues(runs);
        // One offset between -3 and 3 s is drawn per day and added to every lap of that day for
        // all values. Values are compared within days, so differences and intervals must not move.
        std::map<std::string, double> offset;
        std::uniform_real_distribution<double> track(-3.0, 3.0);
        for (auto& run : runs) {
            if (!offset.contains(run.day)) offset[run.day] = track(engine);
            for (auto& lap : run.laps) lap += offset[run.day];
        }
        SCOPED_TRACE(round);
        expectSameNumbers(before, compareValues(runs));
    }
}

TEST(EffectComparison, AStepOnOneValueMovesOnlyItsDifference) {
    std::mt19937_64 engine(34);
    for (int round = 0; round < 300; ++round) {
        auto runs = randomSeason(engine);
        const auto before = compareValues(runs);
        // Rounds without a reference are skipped. The changed value is A or B, never the non-ASCII
        // one and never the reference.
        if (before.empty() || before.front().verdict != EffectVerdict::Reference) continue;
        const std::string reference = before.front().value;
        const std::string changed = reference == "B" ? "A" : "B";
        for (auto& run : runs) {
            if (run.value != changed) continue;
            // Run counts stay the same, so the order and the reference stay the same, and only
            // this value's difference and interval move, by 0.25.
            for (auto& lap : run.laps) lap += 0.25;
        }
        auto after = compareValues(runs);
        SCOPED_TRACE(round);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            expectSameNumbers({before[i]}, {after[i]}, before[i].value == changed ? 0.25 : 0.0);
        }
    }
}

TEST(EffectComparison, TheOrderOfTheRunsDoesNotMatter) {
    std::mt19937_64 engine(35);
    for (int round = 0; round < 200; ++round) {
        auto runs = randomSeason(engine);
        const auto before = compareValues(runs);
        std::shuffle(runs.begin(), runs.end(), engine);
        SCOPED_TRACE(round);
        expectSameNumbers(before, compareValues(runs));
    }
}

// A run with a mis-press gives the comparison the laps it would give without it, less the
// laps the press spoiled.
TEST(EffectComparison, MisPressedLapsDoNotMoveTheResult) {
    RunGenerator generator(36);
    std::mt19937_64 engine(37);
    std::vector<EffectRun> pressed;
    std::vector<EffectRun> clean;
    int faults = 0;
    for (int r = 0; r < 120; ++r) {
        const std::string day = "2026-08-0" + std::to_string(1 + r % 4);
        const std::string value = r % 2 == 0 ? "A" : "B";
        const auto made = generator.run(RunKind::Kart, PressFault::None, r % 2 == 0 ? 50.0 : 49.8);
        // Runs already flagged as suspect are skipped, so any lap dropped later is due to the
        // press made below.
        if (viewRun(made.data).suspectCount() != 0) continue;
        std::vector<double> laps(made.data.laps.begin(),
                                 made.data.laps.begin() + made.data.lapCount);
        std::vector<double> spoilt = laps;
        std::vector<double> kept = laps;
        // at lies between 1 and size-2, so lap at+1 always exists for a missed press.
        const int at =
            std::uniform_int_distribution<int>(1, static_cast<int>(laps.size()) - 2)(engine);
        const auto i = static_cast<std::size_t>(at);
        switch (r % 3) {
            // The 0.4 lap is inserted in front of the lap it cut, and the rule drops both. So kept
            // loses only the original lap at `at`.
            case 0:  // a double press: a short lap cut from the lap after it
                spoilt[i] -= 0.4;
                spoilt.insert(spoilt.begin() + at, 0.4);
                kept.erase(kept.begin() + at);
                ++faults;
                break;
            case 1:  // a missed press: two laps in one
                // The joined lap runs about twice a normal one and is dropped, so kept drops both
                // laps it joined.
                spoilt[i] += spoilt[i + 1];
                spoilt.erase(spoilt.begin() + at + 1);
                kept.erase(kept.begin() + at, kept.begin() + at + 2);
                ++faults;
                break;
            default:
                break;
        }
        // Confirming the spoilt run must give kept lap for lap, and the two comparisons must then
        // be equal exactly, not just near.
        pressed.push_back({day, value, confirmedLaps(viewRun(runOf(spoilt)))});
        clean.push_back({day, value, kept});
    }
    ASSERT_GT(faults, 0);
    for (std::size_t r = 0; r < pressed.size(); ++r) {
        EXPECT_EQ(pressed[r].laps, clean[r].laps) << r;
    }
    EXPECT_EQ(compareValues(pressed), compareValues(clean));
}

TEST(StudentT, KnownPoints) {
    struct Case {
        double probability;
        int df;
        double t;  // from printed tables
    };
    // Table values have four decimals, so the quantile is checked to 1e-4 and the distribution at
    // that t is checked to 1e-5. By symmetry 0.025 gives -2.5706 and 0.5 gives 0, and a huge df
    // reaches the normal 1.96.
    const std::vector<Case> cases{
        {0.975, 1, 12.7062}, {0.975, 2, 4.3027},   {0.975, 5, 2.5706},      {0.975, 10, 2.2281},
        {0.975, 30, 2.0423}, {0.975, 120, 1.9799}, {0.95, 1, 6.3138},       {0.95, 4, 2.1318},
        {0.95, 20, 1.7247},  {0.995, 3, 5.8409},   {0.995, 15, 2.9467},     {0.9875, 8, 2.7515},
        {0.025, 5, -2.5706}, {0.5, 7, 0.0},        {0.975, 100000, 1.9600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.probability << " df " << c.df);
        EXPECT_NEAR(studentTQuantile(c.probability, c.df), c.t, 1e-4);
        EXPECT_NEAR(studentT(c.t, c.df), c.probability, 1e-5);
    }
    // 0 and 1 have no finite quantile.
    EXPECT_TRUE(std::isnan(studentTQuantile(0.0, 5)));
    EXPECT_TRUE(std::isnan(studentTQuantile(1.0, 5)));
}

TEST(StudentT, QuantileAndDistributionAreInverses) {
    std::mt19937_64 engine(38);
    std::uniform_real_distribution<double> probability(0.001, 0.999);
    std::uniform_int_distribution<int> df(1, 400);
    for (int i = 0; i < 500; ++i) {
        const double p = probability(engine);
        const int n = df(engine);
        // Over df 1 to 400, applying the distribution to the quantile must give back p within
        // 1e-9.
        EXPECT_NEAR(studentT(studentTQuantile(p, n), n), p, 1e-9) << p << " df " << n;
    }
}

TEST(SeasonGenerator, MakesThePlannedSeason) {
    for (const auto kind : {RunKind::Kart, RunKind::MiniFourWheelDrive}) {
        for (const int perValue : {1, 4, 7, 16}) {
            SeasonPlan plan;
            plan.kind = kind;
            plan.runsPerValue = perValue;
            plan.effect = 0.01;
            const auto season = generateSeason(plan, 40 + static_cast<std::uint64_t>(perValue));
            SCOPED_TRACE(perValue);
            EXPECT_EQ(season, generateSeason(plan, 40 + static_cast<std::uint64_t>(perValue)));
            std::map<std::string, std::map<std::string, int>> days;
            std::map<std::string, int> each;
            for (const auto& run : season) {
                ++days[run.day][run.value];
                ++each[run.value];
            }
            EXPECT_EQ(each[kSeasonBefore], perValue);
            EXPECT_EQ(each[kSeasonAfter], perValue);
            // Every day holds exactly the two values, so every comparison can be paired.
            for (const auto& [day, values] : days) {
                EXPECT_EQ(values.size(), 2u) << day;
            }
            // Seed 1040 is none of 41, 44, 47 or 56, so the season must differ.
            EXPECT_NE(season, generateSeason(plan, 1040));
        }
    }
}

TEST(SeasonGenerator, AFasterSettingIsNeverCalledSlower) {
    for (const double effect : {0.0, 0.01, 0.03}) {
        SeasonPlan plan;
        plan.runsPerValue = 16;
        plan.effect = effect;
        for (std::uint64_t seed = 0; seed < 30; ++seed) {
            const auto result = compareValues(generateSeason(plan, seed));
            // Both values run on every day, 16 times each, so the result is the reference plus one
            // judged value.
            ASSERT_EQ(result.size(), 2u);
            EXPECT_EQ(result[0].verdict, EffectVerdict::Reference);
            const auto& other = result[1];
            ASSERT_TRUE(other.verdict == EffectVerdict::Likely ||
                        other.verdict == EffectVerdict::Noise)
                << effectVerdictName(other.verdict);
            if (effect > 0.0 && other.verdict == EffectVerdict::Likely) {
                // A positive effect makes the after value faster. If it is the other value, its
                // difference must be negative. If it is the reference, the before value must come
                // out slower, with a positive difference.
                const bool afterFaster =
                    other.value == kSeasonAfter ? *other.difference < 0.0 : *other.difference > 0.0;
                EXPECT_TRUE(afterFaster) << effect << " seed " << seed;
            }
        }
    }
}

}  // namespace
}  // namespace korimet
