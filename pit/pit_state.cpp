/*
 * Builds the pit view's one-line JSON from a PitState, and picks a day's runs out of a library
 * listing. runsOfDay splits the entries into the day's runs and, from earlier readable runs that
 * have a car and a confirmed best, the lowest best per car. pitStateJson walks the day's runs in
 * the order runsOfDay sorted them, carrying that per-car map forward so each row can say how its
 * confirmed best stands against the car's best before it, and it gathers per-car trend points as
 * it goes. The shown and compared runs go through the cli JSON helpers, which see only the file's
 * last path part and a date.
 */
#include "pit/pit_state.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <numeric>
#include <tuple>

#include "lapdata/lap_view_model.h"
#include "lapdata/run_statistics.h"
#include "runjson/json_out.h"
#include "runjson/show_json.h"
#include "tools/comparison.h"

namespace korimet::pit {

namespace {

using Json = nlohmann::ordered_json;

// An absent value becomes JSON null rather than a missing key, so every statistics object carries
// the same keys.
Json optionalNumber(const std::optional<double>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// `best` as given: the shown run's as the window shows it, a listed run's confirmed best.
Json statisticsJson(const RunStatistics& s, const Json& best) {
    return {{"counted", s.counted},
            {"best", best},
            {"worst", cli::lapStatisticJson(s, s.worst)},
            {"average", cli::lapStatisticJson(s, s.average)},
            {"median", optionalNumber(s.median)},
            {"spread", optionalNumber(s.spread)},
            {"consistency", optionalNumber(s.consistency)}};
}

// When the run was downloaded, as its library name says; else when its file was written.
Json runDate(const std::string& path) {
    // A run with no file has no date, and its date is null.
    if (path.empty()) return nullptr;
    // The download time in the library name wins; the file's modification time is used only when
    // the name does not parse.
    if (const std::optional<NameInfo> info = parseLibraryName(path)) {
        return isoText(info->downloaded);
    }
    struct stat st {};
    // If the file cannot be stat'ed (for example, it is gone), the date is null rather than an
    // error.
    if (::stat(path.c_str(), &st) != 0) return nullptr;
    return isoText(localTimeOf(std::chrono::system_clock::from_time_t(st.st_mtime)));
}

// The race asks for more than the run drove: the race line then walks the empty slots, and
// the page says why it reads as it does.
bool raceLongerThanRun(const RunView& run) {
    const LapData& d = run.data;
    // A race of zero minutes is never longer than the run.
    if (d.raceMinutes == 0) return false;
    // Only the first `counted` laps are summed, so `counted` must not exceed the number of laps.
    // Example: raceMinutes 5 gives 300; three laps of 90 sum to 270, which is less than 300, so
    // the result is true.
    const auto counted = static_cast<std::ptrdiff_t>(run.statistics.counted);
    const double driven = std::accumulate(d.laps.begin(), d.laps.begin() + counted, 0.0);
    return driven < d.raceMinutes * 60.0;
}

bool sameDay(const LocalTime& a, const LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool beforeDay(const LocalTime& t, const LocalTime& day) {
    // std::tie compares year, then month, then day, so December of one year comes before January
    // of the next.
    return std::tie(t.year, t.month, t.day) < std::tie(day.year, day.month, day.day);
}

Json comparisonJson(const PitRun& shown, const PitRun& other) {
    const LapView view = buildLapView(shown.run.data);
    // The differences are measured from the shown run's own lap-view statistics to the other run.
    const ComparisonOutcome outcome = buildComparison(shown.run.data, view.stats, other.run.data);
    Json j;
    // The run is built first but assigned last. Because ordered_json keeps insertion order, the
    // keys come out as name, date, run, differences.
    Json run = cli::runJson(other.run, buildLapView(other.run.data));
    if (other.path.empty()) {
        j["name"] = nullptr;
    } else {
        cli::putName(j, "name", runName(other.path));
    }
    j["date"] = runDate(other.path);
    j["run"] = std::move(run);
    // A refused comparison still reports the other run's name, date and run; only the differences
    // are null.
    if (outcome.refusal) {
        j["differences"] = nullptr;
    } else {
        j["differences"] = {{"best", outcome.view.bestDifferenceText},
                            {"worst", outcome.view.worstDifferenceText},
                            {"average", outcome.view.averageDifferenceText}};
    }
    return j;
}

}  // namespace

std::string runName(const std::string& path) {
    // Only '/' counts as a separator. "/lib/a.krt" gives "a.krt", a path with no slash comes back
    // whole, and a path ending in '/' gives an empty name.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

DayRuns runsOfDay(const LibraryListing& listing, const LocalTime& day) {
    return runsOfDay(listing.entries, day);
}

DayRuns runsOfDay(const std::vector<LibraryEntry>& entries, const LocalTime& day) {
    DayRuns result;
    for (const LibraryEntry& e : entries) {
        // Runs after the day are ignored. Earlier runs count toward the prior best only when they
        // are readable, have a car and have a confirmed best.
        if (sameDay(e.downloaded, day)) {
            result.runs.push_back(e);
        } else if (beforeDay(e.downloaded, day) && e.readable() && e.carId && e.confirmedBest) {
            // try_emplace keeps the first best seen for a car, and min then lowers it. Example:
            // car 7 with bests 61.2 and 60.8 holds 60.8 whatever the listing order.
            auto [at, added] = result.bestBeforeDay.try_emplace(*e.carId, *e.confirmedBest);
            if (!added) at->second = std::min(at->second, *e.confirmedBest);
        }
    }
    // Sorting happens after collecting, so the listing's own order does not matter.
    sortOldestFirst(result.runs);
    return result;
}

std::string pitStateJson(const PitState& state) {
    Json j;
    if (state.shown) {
        const RunView& run = state.shown->run;
        const LapView view = buildLapView(run.data);
        j["shown"] = cli::showJson(runName(state.shown->path), run, view, state.shown->memo);
        // The shown run's best is its statistics' best lap, whereas listed rows use their
        // confirmed best.
        j["shown"]["statistics"] = statisticsJson(
            run.statistics, cli::lapStatisticJson(run.statistics, run.statistics.best));
        j["shown"]["date"] = runDate(state.shown->path);
        j["shown"]["raceLongerThanRun"] = raceLongerThanRun(run);
    } else {
        j["shown"] = nullptr;
    }
    j["comparison"] =
        state.shown && state.comparison ? comparisonJson(*state.shown, *state.comparison) : Json();
    // Keeps the first ten characters of the ISO text, its date part.
    j["day"] = state.day ? Json(isoText(*state.day).substr(0, 10)) : Json(nullptr);

    Json runs = Json::array();
    // Each car's best laps in the order of the day, for the per-car trend.
    std::map<int, Json> trends;
    // Each car's personal best so far, run by run through the day.
    std::map<int, double> personalBest = state.dayRuns.bestBeforeDay;
    for (const LibraryEntry& e : state.dayRuns.runs) {
        Json row;
        cli::putName(row, "name", runName(e.path));
        row["downloaded"] = isoText(e.downloaded);
        row["carId"] = e.carId ? Json(*e.carId) : Json(nullptr);
        row["readable"] = e.readable();
        const Json best = optionalNumber(e.confirmedBest);
        row["statistics"] = e.readable() ? statisticsJson(e.statistics, best) : Json(nullptr);
        row["suspectLaps"] = e.suspectLaps;
        row["bestUnconfirmed"] = e.bestUnconfirmed();
        // Unreadable rows and rows without a car keep a null standing.
        Json standing = nullptr;
        if (e.readable() && e.carId) {
            const auto held = personalBest.find(*e.carId);
            const bool hasBefore = held != personalBest.end();
            const double before = hasBefore ? held->second : 0.0;
            // Only a strictly lower confirmed best beats the prior one. A car's first run ever
            // sets the map but is not reported as newBest. Example: before 60.5, a run of 60.3 is
            // a new best and holds 60.3; a later 60.3 is not.
            const bool beaten = e.confirmedBest && (!hasBefore || *e.confirmedBest < before);
            standing = {{"before", hasBefore ? Json(before) : Json(nullptr)},
                        {"newBest", hasBefore && beaten}};
            if (beaten) personalBest[*e.carId] = *e.confirmedBest;
        }
        row["personalBest"] = std::move(standing);
        // Only rows with counted laps add trend points. Their best may be null when the best is
        // unconfirmed.
        if (e.readable() && e.carId && e.statistics.counted > 0) {
            trends[*e.carId].push_back({{"downloaded", isoText(e.downloaded)},
                                        {"best", best},
                                        {"average", e.statistics.average}});
        }
        runs.push_back(std::move(row));
    }
    j["dayRuns"] = std::move(runs);
    Json cars = Json::array();
    // std::map orders the cars by ascending id.
    for (auto& [car, trend] : trends) cars.push_back({{"carId", car}, {"trend", std::move(trend)}});
    j["cars"] = std::move(cars);
    return cli::jsonLine(j);
}

}  // namespace korimet::pit
