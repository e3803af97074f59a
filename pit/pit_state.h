#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "corrections/run_view.h"
#include "library/run_library.h"

// What the pit view serves: one value built from the session or the headless listener, turned
// into the JSON every page and script reads. Nothing here knows about sockets.
namespace korimet::pit {

struct PitRun {
    RunView run;
    std::string memo;
    // Empty for a run that has no file (a download, the template). Only its name and date
    // reach a page: the laptop's folders, with the user's name in them, are nobody's business.
    std::string path;
};

// The day's runs, and what each car's personal best was before the day began, so that every
// run of the day can say how it stands against the best before it.
struct DayRuns {
    std::vector<LibraryEntry> runs;  // oldest first
    std::map<int, double> bestBeforeDay;

    std::size_t size() const { return runs.size(); }
    bool empty() const { return runs.empty(); }
};

struct PitState {
    std::optional<PitRun> shown;
    std::optional<PitRun> comparison;
    DayRuns dayRuns;
    std::optional<LocalTime> day;  // the day dayRuns belong to
};

// The runs of the listing downloaded on `day`, oldest first; unreadable rows are kept so a
// problem never looks like no runs. Each car's personal best before the day is taken from
// the whole listing (confirmed bests only: a suspect lap never sets it).
DayRuns runsOfDay(const LibraryListing& listing, const LocalTime& day);
DayRuns runsOfDay(const std::vector<LibraryEntry>& entries, const LocalTime& day);

// The name a page shows for a run's file: the last part of its path, never a folder.
std::string runName(const std::string& path);

// The state as one line of JSON: "shown" is what `korimet-cli show --json` prints of that
// run (its path and Label3 cut to the file's name, with its date), "comparison" the compared
// run with the three differences, "dayRuns" one row a run with its statistics and how it
// stands against its car's personal best before it, "cars" the cars of the day and each
// car's trend of best laps. A run's best in the day's list and trend is its confirmed best:
// a lap a personal best refuses is no run's best there. No folder of the laptop is in it.
std::string pitStateJson(const PitState& state);

}  // namespace korimet::pit
