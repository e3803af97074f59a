#include "library/setup_effect.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "corrections/run_view.h"

namespace korimet {

namespace {

std::string isoDay(const LocalTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

bool ofCar(const LibraryEntry& e, std::optional<int> car) { return !car || e.carId == car; }

}  // namespace

EffectInput effectRunsOf(const std::vector<LibraryEntry>& entries, const EffectQuery& query,
                         const SuspectLimits& limits) {
    EffectInput input;
    for (const LibraryEntry& e : entries) {
        if (!ofCar(e, query.car)) continue;
        const int day = dayNumber(e.downloaded);
        if ((query.from && day < *query.from) || (query.to && day > *query.to)) continue;
        const auto value = setupValue(e.setup, query.key);
        if (!value) continue;
        if (!e.readable()) {
            ++input.unreadable;
            continue;
        }
        input.runs.push_back(
            {isoDay(e.downloaded), *value, confirmedLaps(viewRun(e.content->data, limits))});
    }
    return input;
}

std::vector<std::string> setupKeysOf(const std::vector<LibraryEntry>& entries,
                                     std::optional<int> car) {
    std::set<std::string> keys;
    for (const LibraryEntry& e : entries) {
        if (!ofCar(e, car)) continue;
        for (const SetupNote& n : e.setup.notes) keys.insert(n.key);
    }
    return {keys.begin(), keys.end()};
}

}  // namespace korimet
