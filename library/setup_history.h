#pragma once

#include <string>
#include <vector>

#include "library/run_library.h"
#include "setup/setup_file.h"

// What a car's earlier runs say about its setup: the notes a new download starts with, and the
// keys the racer has used before.
namespace korimet {

// The notes a run of `car` downloaded at `when` starts with: those of the car's latest run
// listed before that time, marked carried; none when that run has none. A run whose notes
// cannot be read is passed over, so an unreadable file never blanks the carry.
SetupNotes carriedNotes(int car, const LocalTime& when, const std::vector<LibraryEntry>& runs);

// The keys the car's runs have notes for: those of its latest noted run first, in that run's
// order, then the others by how many runs used them, more first, then the more recent.
std::vector<std::string> usedSetupKeys(int car, const std::vector<LibraryEntry>& runs);

// Gives the run just kept at `keptPath` (full path, in the library) the carried notes of its
// car's latest earlier run in the library, found by the library's names. Writes nothing when
// there is nothing to carry or the run has notes already.
struct NotesCarried {
    bool carried = false;  // a setup file was written beside the run
    SetupFileError error;
};
NotesCarried carryNotesForward(const std::string& libraryFolder, const std::string& keptPath,
                               int car, const LocalTime& when);

}  // namespace korimet
