#pragma once

#include <optional>
#include <string>
#include <vector>

#include "corrections/lap_flags.h"
#include "library/run_library.h"
#include "setup/effect/effect.h"

// The library's runs as the effect of one setting takes them.
namespace korimet {

struct EffectQuery {
    std::string key;
    std::optional<int> car;   // none: every car
    std::optional<int> from;  // days as dayNumber gives them, both ends in
    std::optional<int> to;
};

struct EffectInput {
    std::vector<EffectRun> runs;  // one per readable run with a note of the key
    int unreadable = 0;           // runs with the note whose laps could not be read
};

// Whether a listed run is of the car and the days asked for.
bool inEffectQuery(const LibraryEntry& entry, const EffectQuery& query);

// One run as the effect takes it: its day, the key's value and its confirmed laps as the
// user's limits judge them; none without a note of the key or without readable laps.
std::optional<EffectRun> effectRunOf(const LibraryEntry& entry, const std::string& key,
                                     const SuspectLimits& limits);

// The runs of `entries` with a note of the key, each with its day and its confirmed laps as
// the user's limits judge them (the laps listed are already corrected).
EffectInput effectRunsOf(const std::vector<LibraryEntry>& entries, const EffectQuery& query,
                         const SuspectLimits& limits);

// The keys any run of the car (none: of any car) has a note of, by name.
std::vector<std::string> setupKeysOf(const std::vector<LibraryEntry>& entries,
                                     std::optional<int> car);

}  // namespace korimet
