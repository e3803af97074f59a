/*
 * Selects library runs for the effect of one setup key. inEffectQuery filters by car and an
 * inclusive day range, and effectRunOf turns one run into its day, the key's value and its
 * confirmed laps. effectRunsOf collects those runs and counts the noted runs it could not read,
 * while setupKeysOf lists the keys in use.
 */
#include "library/setup_effect.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "corrections/run_view.h"

namespace korimet {

namespace {

std::string isoDay(const LocalTime& t) {
    char text[16];
    // Zero-padded, so 5 March 2026 gives "2026-03-05" and the strings sort as dates.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

// When no car is asked for, every entry matches.
bool ofCar(const LibraryEntry& e, std::optional<int> car) { return !car || e.carId == car; }

}  // namespace

bool inEffectQuery(const LibraryEntry& e, const EffectQuery& query) {
    if (!ofCar(e, query.car)) return false;
    const int day = dayNumber(e.downloaded);
    return (!query.from || day >= *query.from) && (!query.to || day <= *query.to);
}

std::optional<EffectRun> effectRunOf(const LibraryEntry& e, const std::string& key,
                                     const SuspectLimits& limits) {
    const auto value = setupValue(e.setup, key);
    if (!value || !e.readable()) return std::nullopt;
    // The laps listed are corrected already; judged again, they give the same refusals.
    return EffectRun{isoDay(e.downloaded), *value, confirmedLaps(viewRun(e.content->data, limits))};
}

EffectInput effectRunsOf(const std::vector<LibraryEntry>& entries, const EffectQuery& query,
                         const SuspectLimits& limits) {
    EffectInput input;
    for (const LibraryEntry& e : entries) {
        if (!inEffectQuery(e, query)) continue;
        if (auto run = effectRunOf(e, query.key, limits)) {
            input.runs.push_back(std::move(*run));
        } else if (setupValue(e.setup, query.key)) {
            ++input.unreadable;
        }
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
    // The set drops duplicate keys and gives them in sorted order.
    return {keys.begin(), keys.end()};
}

}  // namespace korimet
