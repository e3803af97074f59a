#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "files/file_error.h"

// Bringing a season of runs kept elsewhere (another laptop's library, the timer's Windows
// software's folder, a memory stick) into the run library: each run file found is copied as
// it is into the library's day folders, as a download would be kept; a run the library
// already holds is not copied again, and the same run with another memo becomes a version
// of it. The last import can be taken back.
namespace korimet {

// What an import did. Once it has run to its end, the files found are imported + duplicates +
// versions + the files in `unreadable` (the folders there aside).
struct ImportSummary {
    int imported = 0;    // runs the library did not hold
    int duplicates = 0;  // the library held the run with this memo already: not copied
    int versions = 0;    // the library held the run with another memo: copied beside it
    // Imported runs whose name gave no date and time: the file's modification time was taken
    // and their library name says it was guessed.
    int guessedDates = 0;
    // Source files the reader refused (path and code; a named pipe, a device or a socket is
    // NotAFile and never opened) and source sub-folders that could not be listed.
    std::vector<FileError> unreadable;
    // Correction and setup files beside an imported run that could not be copied beside its
    // copy; the run was imported without them.
    std::vector<FileError> correctionsNotCopied;
    int filesFound = 0;  // run files under the sources
    int filesDone = 0;   // of those, looked at
    bool cancelled = false;
    // The library or a source folder could not be used (named in it): the import stopped
    // there. Nothing is imported when a source folder fails; after a failed write, what was
    // imported before it stays and is taken back by undoLastImport.
    FileError error;
    explicit operator bool() const { return !error; }
};

// Called between files: how many of the files found are done.
using ImportProgress = std::function<void(int done, int total)>;

// Imports every .krt file under the source folders (sub-folders included, hidden ones left
// out, as the library lists its own) into the library, making it when it is not there yet.
// A source file is only ever read.
//
// Each run is the file it was, byte for byte, under the first free name of
// libraryNameCandidates(date, car, tag, guessed), and the correction and setup files beside it
// (SRC.krt.corrections, SRC.krt.setup) go beside the copy. The date and time come from the source's
// name (a library name in its day folder, else a date and time in the file's name); a name without
// one gives the file's modification time, and the name says it was guessed. A run whose
// identity (runIdentity) the library holds, or this import copied already, is a duplicate
// when its memo is the same, and otherwise a version, named with the date, time and car of
// the run it belongs to. Importing the same folders again adds nothing.
//
// Memory stays that of one file and a few words per run, whatever the number of files.
// `cancel`, when set (looked at between files), ends the import there: what was imported
// stays. `tag` is this installation's machine tag (validMachineTag) or empty; it names the
// runs written and the record of this import that undoLastImport reads. An import that
// copies nothing leaves the record of the import before it.
ImportSummary importRuns(const std::string& libraryFolder, const std::vector<std::string>& sources,
                         const std::string& tag, const std::atomic<bool>* cancel = nullptr,
                         const ImportProgress& progress = {});

// What taking back the last import did.
struct ImportUndone {
    bool recorded = false;  // an import was recorded: false, nothing to undo
    // Relative to the library: moved to the trash, no longer there (skipped), or left where
    // they are because the trash would not take them. Those left stay recorded, so that a
    // later undo tries them again.
    std::vector<std::string> moved;
    std::vector<std::string> missing;
    std::vector<std::string> failed;
    // The record is not one this version writes (changed by hand, a later version's): it is
    // left as it is and nothing is moved.
    bool foreignRecord = false;
    // The record could not be read or could not be changed.
    FileError error;
    explicit operator bool() const { return !error && !foreignRecord; }
};

// Moves exactly the files the last import with this tag added (runs and their correction
// and setup files) to the desktop's trash, and forgets that import. Files changed since are moved
// all the same: the trash gives them back.
ImportUndone undoLastImport(const std::string& libraryFolder, const std::string& tag);

// The hidden file in the library that records the last import of an installation.
std::string importRecordName(const std::string& tag);

}  // namespace korimet
