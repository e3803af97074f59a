#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "corrections/correction_file.h"
#include "corrections/run_view.h"
#include "files/data_file.h"
#include "files/run_naming.h"
#include "lapdata/lap_data.h"
#include "lapdata/run_statistics.h"
#include "setup/setup_file.h"

// The run library: one folder that keeps every downloaded run as an ordinary .krt file,
// in day folders named by the local date, so a synchronising tool or a file manager sees
// plain files and a hand-copied file is listed like any other.
namespace korimet {

// A local calendar date and time of day, to the second.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend auto operator<=>(const LocalTime&, const LocalTime&) = default;
};

LocalTime localTimeOf(std::chrono::system_clock::time_point when);

// How a run's date and time is written everywhere: for programs, for the reader, and to the
// minute where a sheet shows it.
enum class DateTimeForm {
    Iso,           // "2026-12-10T14:35:12"
    Shown,         // "2026-12-10 14:35:12"
    ShownToMinute  // "2026-12-10 14:35"
};
std::string dateTimeText(const LocalTime& time, DateTimeForm form);
// "2026-12-10T14:35:12".
std::string isoText(const LocalTime& time);

// The names a run downloaded at `when` by car `carId` may take, relative to the library:
// attempt 1 is "2026-12-10/143512-car07.krt", attempt 2 "…-car07-2.krt", and so on; with this
// installation's tag "…-car07-k3mx.krt", and for a guessed time "…-car07-k3mx-guess.krt".
RunFileCandidates libraryNameCandidates(const LocalTime& when, int carId,
                                        const std::string& tag = {}, bool guessed = false);

// The date and time a library name says, and its car; none for any other name. A
// synchronising tool's conflict copy of a library name says what its original says.
struct NameInfo {
    LocalTime downloaded;
    int carId = 0;
    std::string tag;            // of the installation that kept it, where the name has one
    bool guessed = false;       // the time was guessed when the run was imported
    bool conflictCopy = false;  // named after its original by a synchronising tool
};
std::optional<NameInfo> parseLibraryName(const std::string& relativePath);

struct KeptRun {
    bool ok = false;
    std::string path;  // the file written, full path
    FileError error;   // what failed, naming the folder or file, with the system's reason
    // The car's previous notes were carried to it; or why they could not be (the run is kept).
    bool notesCarried = false;
    SetupFileError notesError;
    explicit operator bool() const { return ok; }
};

// Writes a downloaded run into the library with an empty memo, under the first free name
// for its time, car and this installation's tag; never replaces a file, even one another
// process writes meanwhile. The run starts with the setup notes of the car's latest earlier
// run, marked carried.
KeptRun keepRun(const std::string& libraryFolder, const LapData& data, const LocalTime& when,
                const std::string& tag = {});

// The digest of a whole memo (UTF-8, as read) that LibraryEntry::memoDigest holds: two files of
// one run with equal digests hold the same memo.
std::uint64_t memoDigestOf(std::string_view memo);

// One file of the library as listed.
struct LibraryEntry {
    std::string path;  // relative to the library, '/' between folders
    LocalTime downloaded;
    bool timeFromName = false;  // else the file's modification time
    std::optional<int> carId;   // the record's, else the name's for an unreadable file
    // The memo's first line only; the laps as the correction file beside the run makes
    // them, else as downloaded.
    std::optional<DataFileContent> content;
    RunStatistics statistics;
    FileError error;    // the reader's reason when content is empty
    FileError warning;  // the reader's, when the memo was read only in part
    int correctionSteps = 0;
    CorrectionFileError correctionError;  // the run is then listed as downloaded
    int suspectLaps = 0;                  // of the laps listed
    std::vector<LapMark> marks;           // RunView's: one per lap listed, or none at all
    RunPace pace;
    std::optional<double> confirmedBest;  // RunView's: what a personal best may be
    // Who the run is: runIdentity of the laps as downloaded (0 when unreadable), and a digest
    // of its whole memo, which tells versions of one run apart.
    std::uint64_t identity = 0;
    std::uint64_t memoDigest = 0;
    std::string tag;            // the name's installation tag, where it has one
    bool timeGuessed = false;   // the name says the time was guessed at import
    bool conflictCopy = false;  // a synchronising tool's copy, named after its original
    // Other files holding this same run (a conflict copy, an imported version with another
    // memo), relative, oldest first: the listing shows one row per run.
    std::vector<std::string> versions;
    bool memosDiffer = false;  // among this file and its versions
    // Synchronising tools' copies of the run's correction file lying beside it, and where the
    // corrections applied came from when not from the file of the run's own name (the copy or
    // the original's file that was made for these laps), relative to the run's folder.
    int correctionConflicts = 0;
    std::string correctionsFrom;
    // The racer's setup notes beside the run; a file that cannot be read leaves none and its
    // error, and the run is listed all the same. `setupFrom`: where they came from when not the
    // file of the run's own name (the original's, for a conflict copy of the run; a copy of the
    // setup file, when the file of the name is gone), relative to the run's folder; or another
    // file of the run (a version), relative to the library.
    SetupNotes setup;
    SetupFileError setupError;
    std::string setupFrom;
    int setupConflicts = 0;  // synchronising tools' copies of the run's setup file beside it
    bool readable() const { return content.has_value(); }
    // Read off the file's time, or guessed when it was imported: not a time to trust.
    bool dateGuessed() const { return !timeFromName || timeGuessed; }
    int files() const { return 1 + static_cast<int>(versions.size()); }
    // The run's best lap is a suspect one: shown, but not confirmed.
    bool bestUnconfirmed() const {
        return readable() && statistics.counted > 0 &&
               (!confirmedBest || *confirmedBest > statistics.best);
    }
};

// Where in `among` (indices into `entries`) the personal best is: the lowest confirmed
// best, the earlier run of equal ones; a suspect lap never sets it. None when no run there
// has a confirmed lap.
std::optional<std::size_t> personalBestEntry(const std::vector<LibraryEntry>& entries,
                                             const std::vector<int>& among);

struct LibraryListing {
    bool ok = false;
    FileError error;  // why the folder could not be read
    std::vector<LibraryEntry> entries;
};

// The run files under the folder, relative, in no particular order: every *.krt below it,
// hidden files and folders (half-written files, a synchronising tool's own) left out. The
// folder itself failing is an error (false); sub-folders that cannot be read go to
// `unreadableFolders` (full paths), so that a permission problem never looks like no runs.
// `readFolders` gets every folder walked (full paths, the library's own first), for a
// watcher to follow.
// Synchronising tools' conflict copies a walk found (runs and correction files, relative, '/'
// between folders): where a run's corrections may have gone after two laptops wrote one name.
using ConflictCopies = std::set<std::string>;

// `copies` gets every conflict copy walked past.
bool listRunFiles(const std::string& libraryFolder, std::vector<std::string>& relativePaths,
                  FileError& error, std::vector<FileError>* unreadableFolders = nullptr,
                  std::vector<std::string>* readFolders = nullptr,
                  ConflictCopies* copies = nullptr);

// What a file looked like when last seen: a rewrite by rename (as every writer here does,
// and synchronising tools too) changes the inode, an edit in place the time or the size.
struct FileStamp {
    bool exists = false;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t size = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};
// A listed run changes with its own file or with the corrections or notes beside it.
struct RunStamp {
    FileStamp run;
    FileStamp corrections;
    FileStamp setup;
    friend bool operator==(const RunStamp&, const RunStamp&) = default;
};
RunStamp runStampOf(const std::string& libraryFolder, const std::string& relativePath);

// Reads one listed file; an unreadable one gives the reader's reason, never an exception.
// Only a regular file is opened (a named pipe there never holds the listing), and the
// content keeps the memo's first line only. Its laps are judged by `limits`, the user's.
// With the copies a walk found, the run's folder is not read again to find them.
LibraryEntry readLibraryEntry(const std::string& libraryFolder, const std::string& relativePath,
                              const SuspectLimits& limits = {},
                              const ConflictCopies* copies = nullptr);

// Rows for sub-folders that could not be read: the path relative to the library with a
// '/' at its end, no time, no car, and the reason.
std::vector<LibraryEntry> unreadableFolderEntries(const std::string& libraryFolder,
                                                  std::vector<FileError> folders);

// One row per run: the files of one identity fold into one of them (an original before a
// conflict copy, a time read off a download before a guessed one, then the oldest), the others
// listed as its versions. Unreadable files and folders stay rows of their own. Oldest first.
void oneRowPerRun(std::vector<LibraryEntry>& files);

// The memos of a run's versions as one: the first whole, then each other that says something
// not already there, after a blank line. Nothing typed is lost.
std::string mergedMemos(const std::vector<std::string>& memos);

// Oldest first; in one second by name, the numbered attempts of one name in their order
// (…-car07, …-car07-2, …, …-car07-10).
bool listedBefore(const LibraryEntry& a, const LibraryEntry& b);
void sortOldestFirst(std::vector<LibraryEntry>& entries);

// The whole listing, oldest first; with a car, only that car's runs (and the unreadable
// folders, which may hold any car's).
LibraryListing scanLibrary(const std::string& libraryFolder, std::optional<int> car = {},
                           const SuspectLimits& limits = {});

// The listing in the same order, one run read at a time and handed to `each` with its whole
// memo: memory stays that of one run, however long the memos. False, with `error`, when the
// library folder itself cannot be read.
// `keep`, when given, chooses the rows handed on before their memos are read. `listed`, when
// given, sees every row before the first is handed on (what a header needs to know).
bool forEachLibraryRun(
    const std::string& libraryFolder, std::optional<int> car, FileError& error,
    const std::function<void(const LibraryEntry& entry, const std::string& wholeMemo)>& each,
    const SuspectLimits& limits = {},
    const std::function<bool(const LibraryEntry& entry)>& keep = {},
    const std::function<void(const std::vector<LibraryEntry>& rows)>& listed = {});

// A listed row's whole memo, read again from its file (the row keeps the first line only); the
// row's first line where the file no longer holds the same run or cannot be read.
std::string wholeMemoOf(const std::string& libraryFolder, const LibraryEntry& entry);

// The local calendar day a run was downloaded on, as a number that orders days (YYYYMMDD).
inline int dayNumber(const LocalTime& t) { return t.year * 10000 + t.month * 100 + t.day; }

}  // namespace korimet
