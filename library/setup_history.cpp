/*
 * Works out setup notes from a car's earlier runs. notedRunsOf gives the car's runs whose notes
 * read without error, latest first. carriedNotes takes the first of these before a given time, and
 * usedSetupKeys ranks the keys across them. carryNotesForward builds entries from the library's
 * file names alone, reads notes from the latest earlier run down until one reads, and writes what
 * carriedNotes gives beside the newly kept run.
 */
#include "library/setup_history.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

namespace korimet {

namespace {

// The car's runs with readable notes, latest first.
std::vector<const LibraryEntry*> notedRunsOf(int car, const std::vector<LibraryEntry>& runs) {
    std::vector<const LibraryEntry*> found;
    for (const LibraryEntry& run : runs)
        if (run.carId == car && !run.setupError) found.push_back(&run);
    // stable_sort with the arguments swapped puts the latest first, while keeping the input order
    // among runs that listedBefore does not separate.
    std::stable_sort(found.begin(), found.end(), [](const LibraryEntry* a, const LibraryEntry* b) {
        return listedBefore(*b, *a);
    });
    return found;
}

}  // namespace

SetupNotes carriedNotes(int car, const LocalTime& when, const std::vector<LibraryEntry>& runs) {
    for (const LibraryEntry* run : notedRunsOf(car, runs)) {
        // Strictly earlier: a run at exactly `when` is passed over.
        if (!(run->downloaded < when)) continue;
        // The second field is true only when there are notes to carry.
        SetupNotes carried{run->setup.notes, !run->setup.notes.empty()};
        return carried;
    }
    return {};
}

std::vector<std::string> usedSetupKeys(int car, const std::vector<LibraryEntry>& runs) {
    const std::vector<const LibraryEntry*> noted = notedRunsOf(car, runs);
    std::vector<std::string> keys;
    struct Use {
        int runs = 0;
        std::size_t latest = 0;  // index into `noted`, lower is more recent
    };
    std::map<std::string, Use> uses;
    // `first` turns false only after a run that has notes, so the leading keys come from the
    // latest run with any. A key repeated in that run is added once, since try_emplace reports it
    // as not added.
    bool first = true;
    for (std::size_t i = 0; i < noted.size(); ++i) {
        if (noted[i]->setup.notes.empty()) continue;
        for (const SetupNote& note : noted[i]->setup.notes) {
            // latest keeps the index where the key was first met, which in this latest-first order
            // is its most recent run.
            auto [it, added] = uses.try_emplace(note.key, Use{0, i});
            ++it->second.runs;
            if (first && added) keys.push_back(note.key);
        }
        first = false;
    }
    std::vector<std::pair<std::string, Use>> rest;
    for (const auto& [key, use] : uses)
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) rest.emplace_back(key, use);
    // Keys used in fewer runs sort later, and ties go to the more recent; keys still tied keep the
    // map's alphabetical order. Example: x in 3 runs, y and z in 2 each, with y last at index 4
    // and z at 1, gives x, z, y.
    std::stable_sort(rest.begin(), rest.end(), [](const auto& a, const auto& b) {
        if (a.second.runs != b.second.runs) return a.second.runs > b.second.runs;
        return a.second.latest < b.second.latest;
    });
    for (auto& [key, use] : rest) keys.push_back(std::move(key));
    return keys;
}

NotesCarried carryNotesForward(const std::string& libraryFolder, const std::string& keptPath,
                               int car, const LocalTime& when) {
    NotesCarried result;
    const SetupFileRead own = loadSetupNotes(keptPath);
    // A setup file already beside the run, or one that fails to read, is left untouched.
    if (own.fileFound || own.error) return result;
    std::vector<std::string> paths;
    FileError listError;
    if (!listRunFiles(libraryFolder, paths, listError)) return result;
    const std::string kept =
        std::filesystem::path(keptPath).lexically_relative(libraryFolder).generic_string();
    std::vector<LibraryEntry> earlier;
    for (std::string& path : paths) {
        const std::optional<NameInfo> named = parseLibraryName(path);
        if (path == kept || !named || named->carId != car || named->conflictCopy ||
            !(named->downloaded < when))
            continue;
        // Entries carry only what the name gives; their notes are read below.
        LibraryEntry entry;
        entry.path = std::move(path);
        entry.carId = named->carId;
        entry.downloaded = named->downloaded;
        entry.timeFromName = true;
        earlier.push_back(std::move(entry));
    }
    std::sort(earlier.begin(), earlier.end(),
              [](const LibraryEntry& a, const LibraryEntry& b) { return listedBefore(b, a); });
    // Only the latest readable notes matter: read until they are found.
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        const SetupFileRead read =
            loadSetupNotes((std::filesystem::path(libraryFolder) / earlier[i].path).string());
        if (read.error) {
            earlier[i].setupError = read.error;
            continue;
        }
        earlier[i].setup = read.notes;
        // Cutting the list after this entry leaves carriedNotes only the more recent unreadable
        // entries, which it passes over, and this one. So the carry comes from this run, and if
        // this run has no notes nothing is written.
        earlier.resize(i + 1);
        const SetupNotes carried = carriedNotes(car, when, earlier);
        if (carried.empty()) return result;
        result.error = saveSetupNotes(keptPath, carried);
        // carried reports a write that succeeded; otherwise result.error holds the failure.
        result.carried = !result.error;
        return result;
    }
    return result;
}

}  // namespace korimet
