/*
 * Turns one library folder into listings of runs and writes new runs into it. A recursive walk
 * collects run file paths, plus the conflict copies it passes, as one sorted set. Each path is
 * then placed: its time and car come from the name when the name parses, else from the file's
 * modification time. Next it is read, with its corrections and setup notes looked up among that
 * same set of copies. Finally oneRowPerRun folds the files of one run identity into one row, and
 * listedBefore keeps every sort in one order. keepRun runs the other way: it makes the day folder,
 * saves under the candidate names, then carries the car's notes forward.
 */
#include "library/run_library.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "corrections/run_view.h"
#include "files/run_naming.h"
#include "library/run_names.h"
#include "library/setup_history.h"

namespace korimet {

namespace fs = std::filesystem;

namespace {

// std::tm counts years from 1900 and months from 0; for example, tm_year 126 and tm_mon 11 give
// December 2026.
LocalTime fromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// Uses the thread-safe localtime_r, so the local time zone applies to the epoch seconds.
LocalTime localTimeOfSeconds(std::time_t seconds) {
    std::tm tm{};
    localtime_r(&seconds, &tm);
    return fromTm(tm);
}

// Digits only, exactly `count` of them.
std::optional<int> digits(std::string_view text, std::size_t count) {
    // For example, ("07", 2) gives 7, while ("7", 2) and ("0a", 2) give none.
    if (text.size() != count) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The leading dot hides a whole sub-folder too, because walk skips it before checking its type.
bool hiddenName(const std::string& name) { return !name.empty() && name.front() == '.'; }

bool runFileName(const std::string& name) {
    // At least one character must come before the extension, so a name of only ".krt" is refused;
    // the extension is compared in lower case, so "RUN.KRT" counts.
    if (name.size() < 5 || hiddenName(name)) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == ".krt";
}

}  // namespace

// Equal memos always give equal digests, so two files with different digests certainly hold
// different memos.
std::uint64_t memoDigestOf(std::string_view memo) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
    for (const unsigned char c : memo) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

LocalTime localTimeOf(std::chrono::system_clock::time_point when) {
    // The time point is cut to whole seconds before it is split into local fields.
    return localTimeOfSeconds(std::chrono::system_clock::to_time_t(when));
}

std::string dateTimeText(const LocalTime& t, DateTimeForm form) {
    char text[96];  // room for any six ints
    // ShownToMinute drops the seconds; the other two forms differ only in the character between
    // date and time, 'T' for Iso and a space otherwise.
    const int n = form == DateTimeForm::ShownToMinute
                      ? std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year,
                                      t.month, t.day, t.hour, t.minute)
                      : std::snprintf(text, sizeof text, "%04d-%02d-%02d%c%02d:%02d:%02d", t.year,
                                      t.month, t.day, form == DateTimeForm::Iso ? 'T' : ' ', t.hour,
                                      t.minute, t.second);
    // snprintf returns the length it wanted to write, so the length is clamped to what fits the
    // buffer; a negative return gives an empty string.
    return n > 0 ? std::string(text, std::min(static_cast<std::size_t>(n), sizeof text - 1))
                 : std::string();
}

std::string isoText(const LocalTime& t) { return dateTimeText(t, DateTimeForm::Iso); }

RunFileCandidates libraryNameCandidates(const LocalTime& t, int carId, const std::string& tag,
                                        bool guessed) {
    char text[96];  // room for any six ints
    // The car is padded to two digits: 7 gives "car07", while 123 stays "car123".
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02d/%02d%02d%02d-car%02d", t.year,
                                t.month, t.day, t.hour, t.minute, t.second, carId);
    std::string stem(text, n > 0 ? std::min(static_cast<std::size_t>(n), sizeof text - 1) : 0);
    if (!tag.empty()) stem += "-" + tag;
    if (guessed) stem += "-" + std::string(kGuessedMark);
    // The stem is built once and captured; attempts 0 and 1 both give the plain name, and attempt
    // 3 gives "<stem>-3.krt".
    return [stem = std::move(stem)](int attempt) {
        return attempt <= 1 ? stem + ".krt" : stem + "-" + std::to_string(attempt) + ".krt";
    };
}

namespace {

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian rule: 2024 and 2000 are leap years, 1900 is not. The month must already be 1
    // to 12, which parseLibraryName checks before calling.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<NameInfo> parseLibraryName(const std::string& relativePath) {
    // YYYY-MM-DD/HHMMSS-carNN[-TAG][-guess][-K].krt, or a synchronising tool's copy of one.
    std::string_view p = relativePath;
    const std::optional<std::string> original = conflictOriginal(p);
    if (original) p = *original;
    const auto slash = p.rfind('/');
    // The ten characters before the last slash are read as the day, so any earlier folders in the
    // path are allowed; fewer than ten leaves no room for a date.
    if (slash == std::string_view::npos || slash < 10) return std::nullopt;
    const std::string_view day = p.substr(slash - 10, 10);
    std::string_view file = p.substr(slash + 1);
    if (day[4] != '-' || day[7] != '-' || !file.ends_with(".krt")) return std::nullopt;
    file.remove_suffix(4);
    const auto year = digits(day.substr(0, 4), 4);
    const auto month = digits(day.substr(5, 2), 2);
    const auto dayOfMonth = digits(day.substr(8, 2), 2);
    // Six time digits, "-car" and at least two car digits make twelve characters at least.
    if (file.size() < 12 || file.substr(6, 4) != "-car") return std::nullopt;
    const auto hour = digits(file.substr(0, 2), 2);
    const auto minute = digits(file.substr(2, 2), 2);
    const auto second = digits(file.substr(4, 2), 2);
    std::string_view rest = file.substr(10);
    auto dash = rest.find('-');
    // The car text runs up to the first dash after "car", or to the end when there is none.
    const std::string_view carText = rest.substr(0, dash);
    NameInfo info;
    // What may follow the car, each at most once and in this order.
    bool attempt = false;
    while (dash != std::string_view::npos) {
        rest = rest.substr(dash + 1);
        dash = rest.find('-');
        const std::string_view part = rest.substr(0, dash);
        // The flags enforce the order tag, then guess mark, then attempt number. For example,
        // "-k3mx-guess-2" parses, but "-guess-k3mx" and "-2-guess" do not. The tag test runs
        // first, so it decides any part that could be taken either way.
        if (!attempt && info.tag.empty() && !info.guessed && validMachineTag(part)) {
            info.tag = std::string(part);
        } else if (!attempt && !info.guessed && part == kGuessedMark) {
            info.guessed = true;
        } else if (!attempt && !part.empty() && digits(part, part.size())) {
            attempt = true;
        } else {
            return std::nullopt;
        }
    }
    if (carText.size() < 2 || carText.size() > 3) return std::nullopt;
    const auto car = digits(carText, carText.size());
    // Every digit check is tested only here, so all of them fail the same way.
    if (!year || !month || !dayOfMonth || !hour || !minute || !second || !car) return std::nullopt;
    // The day is checked against its month: 2025-02-29 is refused, 2024-02-29 accepted.
    if (*month < 1 || *month > 12 || *dayOfMonth < 1 || *dayOfMonth > daysInMonth(*year, *month) ||
        *hour > 23 || *minute > 59 || *second > 59 || *car > 255) {
        return std::nullopt;
    }
    info.downloaded = {*year, *month, *dayOfMonth, *hour, *minute, *second};
    info.carId = *car;
    info.conflictCopy = original.has_value();
    return info;
}

KeptRun keepRun(const std::string& libraryFolder, const LapData& data, const LocalTime& when,
                const std::string& tag) {
    KeptRun result;
    const RunFileCandidates names = libraryNameCandidates(when, data.carId, tag);
    // All attempts differ only in the file name, so the parent folder of attempt 1 is the day
    // folder for every one of them.
    const fs::path dayFolder = (fs::path(libraryFolder) / names(1)).parent_path();
    std::error_code ec;
    fs::create_directories(dayFolder, ec);
    if (ec) {
        result.error.code = FileErrorCode::CannotMakeFolder;
        result.error.operation = FileOperation::SaveInFolder;
        result.error.path = dayFolder.string();
        result.error.systemError = ec.value();
        return result;
    }
    RunFileSaver saver(libraryFolder, names);
    // The run is saved with an empty memo.
    RunSaveResult saved = saver.save(data, "");
    if (!saved) {
        result.error = std::move(saved.error);
        return result;
    }
    result.ok = true;
    result.path = std::move(*saved.path);
    // Notes are carried only once the run file exists; if that fails, the failure is recorded but
    // ok stays true.
    const NotesCarried notes = carryNotesForward(libraryFolder, result.path, data.carId, when);
    result.notesCarried = notes.carried;
    result.notesError = notes.error;
    return result;
}

namespace {

FileError folderError(const std::string& folder, int systemError) {
    FileError error;
    error.code = FileErrorCode::CannotReadFolder;
    error.operation = FileOperation::ListFolder;
    error.path = folder;
    error.systemError = systemError;
    return error;
}

// Owns the DIR handle. closedir also closes the descriptor that fdopendir took over, and copying
// is deleted so the handle is closed only once.
class Folder {
  public:
    explicit Folder(DIR* dir) : dir_(dir) {}
    ~Folder() {
        if (dir_) ::closedir(dir_);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    DIR* get() const { return dir_; }

  private:
    DIR* dir_;
};

// Folders deeper than this are not walked: a loop of bind mounts cannot hold the listing.
constexpr int kMaxFolderDepth = 64;

// Names are taken as the bytes the system gives; nothing here blocks on what a name is (a
// named pipe is seen by its type, never opened).
void walk(const std::string& full, const std::string& relative, int depth,
          std::vector<std::string>& runs, std::vector<FileError>& unreadable,
          std::vector<std::string>* folders, ConflictCopies* copies) {
    // O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor
    // out of child processes.
    const int fd = ::open(full.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        unreadable.push_back(folderError(full, errno));
        return;
    }
    const Folder dir(::fdopendir(fd));
    // When fdopendir fails it has not taken the descriptor, so it is closed by hand.
    if (!dir.get()) {
        unreadable.push_back(folderError(full, errno));
        ::close(fd);
        return;
    }
    // The folder is recorded only after it opened, and before its children, so the library folder
    // itself comes first.
    if (folders) folders->push_back(full);
    for (;;) {
        // readdir returns null both at the end and on error; resetting errno lets the two be told
        // apart.
        errno = 0;
        const dirent* item = ::readdir(dir.get());
        if (!item) {
            if (errno != 0) unreadable.push_back(folderError(full, errno));
            break;
        }
        const std::string name = item->d_name;
        if (name == "." || name == ".." || hiddenName(name)) continue;
        bool folder = item->d_type == DT_DIR;
        // Some file systems report DT_UNKNOWN. fstatat with flags 0 follows a link, so its
        // target's type decides. A link to a folder is skipped, and a link to a file is listed as
        // a file. If fstatat fails, the entry is judged as a file by its name.
        if (item->d_type == DT_UNKNOWN || item->d_type == DT_LNK) {
            // A link counts as what it points to; a link to a folder is not followed below.
            struct stat info {};
            if (::fstatat(::dirfd(dir.get()), item->d_name, &info, 0) == 0) {
                folder = S_ISDIR(info.st_mode) && item->d_type != DT_LNK;
                if (S_ISDIR(info.st_mode) && item->d_type == DT_LNK) continue;
            }
        }
        const std::string childRelative = relative.empty() ? name : relative + "/" + name;
        if (folder) {
            // Folders past the depth limit are skipped without being reported as unreadable.
            if (depth < kMaxFolderDepth) {
                walk(full + "/" + name, childRelative, depth + 1, runs, unreadable, folders,
                     copies);
            }
            continue;
        }
        // The two tests are independent, so one name can be both a listed run and a recorded
        // conflict copy.
        if (runFileName(name)) runs.push_back(childRelative);
        if (copies && conflictOriginal(name)) copies->insert(childRelative);
    }
}

// A name that does not parse leaves carId empty until readInto sets it from the record. If stat
// also fails, the time stays all zero, which sorts before every real time.
LibraryEntry placed(const std::string& libraryFolder, const std::string& relativePath) {
    LibraryEntry entry;
    entry.path = relativePath;
    if (const auto named = parseLibraryName(relativePath)) {
        entry.downloaded = named->downloaded;
        entry.timeFromName = true;
        entry.carId = named->carId;
        entry.tag = named->tag;
        entry.timeGuessed = named->guessed;
        entry.conflictCopy = named->conflictCopy;
    } else {
        entry.conflictCopy = conflictOriginal(relativePath).has_value();
        const std::string full = (fs::path(libraryFolder) / relativePath).string();
        struct stat info {};
        if (::stat(full.c_str(), &info) == 0) entry.downloaded = localTimeOfSeconds(info.st_mtime);
    }
    return entry;
}

void takeView(LibraryEntry& entry, const RunView& run) {
    entry.correctionSteps = run.correctionSteps;
    // This dereferences content, so it must already be set; readInto sets it before calling
    // applyCorrections.
    entry.content->data = run.data;
    entry.statistics = run.statistics;
    entry.suspectLaps = run.suspectCount();
    entry.marks = run.marks;
    entry.confirmedBest = run.confirmedBest;
    entry.pace = run.pace;
}

// The names of the run's folder among the conflict copies a walk found.
std::vector<std::string> copiesBeside(const std::string& relativeRun,
                                      const ConflictCopies& copies) {
    const auto slash = relativeRun.rfind('/');
    const std::string prefix =
        slash == std::string::npos ? std::string() : relativeRun.substr(0, slash + 1);
    std::vector<std::string> names;
    for (auto it = copies.lower_bound(prefix); it != copies.end() && it->starts_with(prefix);
         ++it) {
        std::string name = it->substr(prefix.size());
        if (name.find('/') == std::string::npos) names.push_back(std::move(name));
    }
    return names;
}

// The listing shows the run as the racer corrected it; a correction file that cannot be
// used leaves it as downloaded, with the reason for the window to show.
void applyCorrections(const std::string& full, LibraryEntry& entry, const SuspectLimits& limits,
                      const ConflictCopies* copies) {
    const std::vector<std::string> beside =
        copies ? copiesBeside(entry.path, *copies) : std::vector<std::string>();
    const CorrectedRunRead read =
        loadCorrections(full, entry.content->data, copies ? &beside : nullptr, true);
    entry.correctionError = read.error;
    entry.correctionConflicts = read.conflicts;
    entry.correctionsFrom = read.foundAt;
    // The view of the corrected laps, judged by the user's limits, replaces the laps, statistics
    // and marks loaded so far.
    takeView(entry, viewRun(read.corrections, limits));
}

// The notes of the run's own file; for a conflict copy of a run without a file of its own, the
// original's; and when the file of the name is gone, the newest of the setup file's copies.
void readSetup(const std::string& full, LibraryEntry& entry, const ConflictCopies* copies) {
    SetupFileRead read = loadSetupNotes(full);
    const auto slash = entry.path.rfind('/');
    const std::string name = slash == std::string::npos ? entry.path : entry.path.substr(slash + 1);
    // Full ends with the file name, so cutting that off leaves the folder with its trailing
    // separator.
    const std::string folder = full.substr(0, full.size() - name.size());
    const std::string ownSetup = name + std::string(kSetupFileSuffix);
    std::vector<std::string> setupCopies;
    if (copies) {
        for (std::string& copy : copiesBeside(entry.path, *copies))
            if (conflictOriginal(copy) == ownSetup) setupCopies.push_back(std::move(copy));
    }
    entry.setupConflicts = static_cast<int>(setupCopies.size());
    // A fallback is tried only when the file is missing, not when it failed to read, so a read
    // error is shown rather than hidden by a copy. The original's setup file, for a conflict copy
    // of the run, is tried first; then the setup copies in reverse name order.
    if (!read.fileFound && !read.error) {
        std::vector<std::string> tried;
        if (const std::optional<std::string> original = conflictOriginal(name))
            tried.push_back(*original + std::string(kSetupFileSuffix));
        tried.insert(tried.end(), setupCopies.rbegin(), setupCopies.rend());
        for (const std::string& other : tried) {
            SetupFileRead found = loadSetupNotesFrom(folder + other);
            if (!found.fileFound || found.error) continue;
            read = std::move(found);
            entry.setupFrom = other;
            break;
        }
    }
    entry.setup = std::move(read.notes);
    entry.setupError = std::move(read.error);
}

void readInto(const std::string& libraryFolder, LibraryEntry& entry, std::string* wholeMemo,
              const SuspectLimits& limits, const ConflictCopies* copies) {
    const std::string full = (fs::path(libraryFolder) / entry.path).string();
    DataFileReadResult read = loadDataFile(full, MemoField::Read, FileKinds::RegularOnly);
    if (!read) {
        entry.error = std::move(read.error);
        return;
    }
    std::string& memo = read.content->memo;
    // The whole memo is copied out before it is cut below.
    if (wholeMemo) *wholeMemo = memo;
    // Identity is taken from the laps as downloaded, before any corrections, so every file of one
    // run gets the same value.
    entry.identity = runIdentity(read.content->data);
    entry.memoDigest = memoDigestOf(memo);
    // A listing holds what it shows, so that its memory follows the number of runs, not
    // the length of their memos.
    memo.resize(std::min(memo.size(), memo.find_first_of("\r\n")));
    memo.shrink_to_fit();
    entry.content = std::move(read.content);
    entry.warning = std::move(read.warning);
    // The record's car replaces whatever car the name gave.
    entry.carId = entry.content->data.carId;
    applyCorrections(full, entry, limits, copies);
    readSetup(full, entry, copies);
}

// A sub-folder that could not be read, as a row of its own.
LibraryEntry unreadableFolder(const std::string& libraryFolder, FileError error) {
    LibraryEntry entry;
    // The library folder itself comes out as ".", which turns into the path "/"; a sub-folder
    // "2026-12-10" becomes "2026-12-10/".
    std::string relative = fs::path(error.path).lexically_relative(libraryFolder).string();
    entry.path = (relative.empty() || relative == "." ? std::string() : relative) + "/";
    entry.error = std::move(error);
    return entry;
}

}  // namespace

bool listRunFiles(const std::string& libraryFolder, std::vector<std::string>& relativePaths,
                  FileError& error, std::vector<FileError>* unreadableFolders,
                  std::vector<std::string>* readFolders, ConflictCopies* copies) {
    std::vector<FileError> unreadable;
    // Copies are cleared, but relativePaths is appended to and not cleared, except on failure.
    if (copies) copies->clear();
    walk(libraryFolder, "", 0, relativePaths, unreadable, readFolders, copies);
    // The library folder itself failing is the listing failing, never an empty library.
    if (!unreadable.empty() && unreadable.front().path == libraryFolder) {
        error = unreadable.front();
        relativePaths.clear();
        return false;
    }
    // Without a place to put them, the errors of unreadable sub-folders are dropped.
    if (unreadableFolders) *unreadableFolders = std::move(unreadable);
    return true;
}

RunStamp runStampOf(const std::string& libraryFolder, const std::string& relativePath) {
    const auto stampOf = [](const std::string& path) {
        struct stat info {};
        // stat follows links; a missing file gives a default stamp whose exists is false.
        if (::stat(path.c_str(), &info) != 0) return FileStamp{};
        return FileStamp{
            true,
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
            static_cast<std::int64_t>(info.st_size), static_cast<std::uint64_t>(info.st_ino)};
    };
    const std::string full = (fs::path(libraryFolder) / relativePath).string();
    return RunStamp{stampOf(full), stampOf(correctionFilePath(full)), stampOf(setupFilePath(full))};
}

LibraryEntry readLibraryEntry(const std::string& libraryFolder, const std::string& relativePath,
                              const SuspectLimits& limits, const ConflictCopies* copies) {
    LibraryEntry entry = placed(libraryFolder, relativePath);
    readInto(libraryFolder, entry, nullptr, limits, copies);
    return entry;
}

std::vector<LibraryEntry> unreadableFolderEntries(const std::string& libraryFolder,
                                                  std::vector<FileError> folders) {
    std::vector<LibraryEntry> entries;
    entries.reserve(folders.size());
    for (FileError& error : folders) entries.push_back(unreadableFolder(libraryFolder, error));
    return entries;
}

namespace {

// "…/144156-car07-10.krt" -> ("…/144156-car07", 10); the plain name is attempt 1, so a
// second download in the same second follows it and -10 follows -9.
std::pair<std::string_view, unsigned long long> nameAndAttempt(std::string_view path) {
    std::string_view stem = path;
    // The last four characters are dropped as the extension.
    if (stem.size() >= 4) stem.remove_suffix(4);
    const auto dash = stem.rfind('-');
    const auto slash = stem.rfind('/');
    // An attempt number needs a dash inside the file name with one to nine digits after it;
    // anything else is attempt 1 with the whole stem. For example, "…-car07-k3mx" gives
    // (…-car07-k3mx, 1), and "…-car07-k3mx-2" gives (…-car07-k3mx, 2).
    if (dash == std::string_view::npos || (slash != std::string_view::npos && dash < slash) ||
        dash + 1 == stem.size() || stem.size() - dash > 10) {
        return {stem, 1};
    }
    unsigned long long attempt = 0;
    for (char c : stem.substr(dash + 1)) {
        if (c < '0' || c > '9') return {stem, 1};
        attempt = attempt * 10 + static_cast<unsigned>(c - '0');
    }
    return {stem.substr(0, dash), attempt};
}

}  // namespace

bool listedBefore(const LibraryEntry& a, const LibraryEntry& b) {
    // Times compare field by field, from year to second.
    if (a.downloaded != b.downloaded) return a.downloaded < b.downloaded;
    // Names are compared only when both times came from names; numeric attempts put "-10" after
    // "-9", which plain text order would reverse. The final path comparison settles every
    // remaining tie.
    if (a.timeFromName && b.timeFromName) {
        const auto [nameA, attemptA] = nameAndAttempt(a.path);
        const auto [nameB, attemptB] = nameAndAttempt(b.path);
        if (nameA != nameB) return nameA < nameB;
        if (attemptA != attemptB) return attemptA < attemptB;
    }
    return a.path < b.path;
}

void sortOldestFirst(std::vector<LibraryEntry>& entries) {
    std::sort(entries.begin(), entries.end(), listedBefore);
}

LibraryListing scanLibrary(const std::string& libraryFolder, std::optional<int> car,
                           const SuspectLimits& limits) {
    LibraryListing listing;
    std::vector<std::string> paths;
    std::vector<FileError> folders;
    ConflictCopies copies;
    if (!listRunFiles(libraryFolder, paths, listing.error, &folders, nullptr, &copies))
        return listing;
    listing.ok = true;
    listing.entries.reserve(paths.size());
    for (const std::string& path : paths) {
        LibraryEntry entry = readLibraryEntry(libraryFolder, path, limits, &copies);
        // The filter runs after reading, so it uses the record's car. A file whose record and name
        // both give no car has an empty carId and is left out whenever a car is asked for.
        if (car && entry.carId != car) continue;
        listing.entries.push_back(std::move(entry));
    }
    // A folder that could not be read may hold any car's runs: it is shown whatever the car.
    for (LibraryEntry& e : unreadableFolderEntries(libraryFolder, std::move(folders)))
        listing.entries.push_back(std::move(e));
    // Folding comes after the filter, so a row's versions are only files of the asked car.
    oneRowPerRun(listing.entries);
    return listing;
}

bool forEachLibraryRun(const std::string& libraryFolder, std::optional<int> car, FileError& error,
                       const std::function<void(const LibraryEntry&, const std::string&)>& each,
                       const SuspectLimits& limits,
                       const std::function<bool(const LibraryEntry&)>& keep,
                       const std::function<void(const std::vector<LibraryEntry>&)>& listed) {
    // Which files are one run is known only once all are read; the whole memos are read again
    // one run at a time, so that memory follows the number of runs, not their memos.
    LibraryListing listing = scanLibrary(libraryFolder, car, limits);
    if (!listing.ok) {
        error = listing.error;
        return false;
    }
    if (listed) listed(listing.entries);
    for (LibraryEntry& entry : listing.entries) {
        // keep is asked before the file is read again, so rows it refuses cost no second read.
        if (!keep || keep(entry)) each(entry, wholeMemoOf(libraryFolder, entry));
        // Clearing each entry once handed on releases its memory as the loop goes.
        entry = LibraryEntry{};
    }
    return true;
}

std::string wholeMemoOf(const std::string& libraryFolder, const LibraryEntry& entry) {
    // An unreadable row has no memo, so the result is empty.
    if (!entry.readable()) return {};
    const std::string full = (fs::path(libraryFolder) / entry.path).string();
    // The identity check catches a file replaced by another run since the listing; then the row's
    // first line is used.
    if (DataFileReadResult read = loadDataFile(full, MemoField::Read, FileKinds::RegularOnly);
        read && runIdentity(read.content->data) == entry.identity)
        return std::move(read.content->memo);
    return entry.content->memo;
}

namespace {

// Which file of a run the row is: an original before a conflict copy, a time read off a
// download before a guessed one, then the listing's order.
bool betterRow(const LibraryEntry& a, const LibraryEntry& b) {
    // For example, with an original, its conflict copy and a guessed import of one run, the
    // original becomes the row.
    if (a.conflictCopy != b.conflictCopy) return !a.conflictCopy;
    if (a.dateGuessed() != b.dateGuessed()) return !a.dateGuessed();
    return listedBefore(a, b);
}

}  // namespace

std::string mergedMemos(const std::vector<std::string>& memos) {
    std::string merged;
    for (const std::string& memo : memos) {
        // Empty memos are skipped, and so is any memo already contained in the merged text. ["a",
        // "a b", "a"] gives "a", a blank line, then "a b"; the last "a" is already there.
        if (memo.empty() || merged.find(memo) != std::string::npos) continue;
        if (!merged.empty())
            merged += merged.find("\r\n") != std::string::npos ? "\r\n\r\n" : "\n\n";
        merged += memo;
    }
    return merged;
}

void oneRowPerRun(std::vector<LibraryEntry>& files) {
    // Indices are sorted rather than entries, so the entries stay in place while the order is
    // worked out.
    std::vector<std::size_t> order(files.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Files of one identity side by side, the row's file first.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const LibraryEntry& x = files[a];
        const LibraryEntry& y = files[b];
        if (x.identity != y.identity) return x.identity < y.identity;
        return betterRow(x, y);
    });
    std::vector<LibraryEntry> rows;
    rows.reserve(files.size());
    for (std::size_t i = 0; i < order.size();) {
        LibraryEntry& row = files[order[i]];
        std::size_t j = i + 1;
        // Identity 0 marks unreadable files and folder rows; each stays a row of its own with no
        // versions.
        if (row.identity != 0) {
            std::vector<const LibraryEntry*> others;
            for (; j < order.size() && files[order[j]].identity == row.identity; ++j)
                others.push_back(&files[order[j]]);
            std::sort(
                others.begin(), others.end(),
                [](const LibraryEntry* a, const LibraryEntry* b) { return listedBefore(*a, *b); });
            row.versions.clear();
            row.memosDiffer = false;
            for (const LibraryEntry* other : others) {
                row.versions.push_back(other->path);
                row.memosDiffer = row.memosDiffer || other->memoDigest != row.memoDigest;
                row.correctionConflicts =
                    std::max(row.correctionConflicts, other->correctionConflicts);
                row.setupConflicts = std::max(row.setupConflicts, other->setupConflicts);
                // Notes written on one computer's file of the run are not lost to the other's.
                if (row.setup.empty() && !row.setupError && !other->setup.empty() &&
                    !other->setupError) {
                    row.setup = other->setup;
                    row.setupFrom = other->path;
                }
            }
        }
        rows.push_back(std::move(row));
        i = j;
    }
    // Groups came out in identity order, so the rows are put back in listing order.
    sortOldestFirst(rows);
    files = std::move(rows);
}

std::optional<std::size_t> personalBestEntry(const std::vector<LibraryEntry>& entries,
                                             const std::vector<int>& among) {
    std::optional<std::size_t> best;
    // The result is a position in among, not an index into entries. The strict comparison lets the
    // one met first keep the best, so the earlier run wins only when among is ordered oldest
    // first.
    for (std::size_t i = 0; i < among.size(); ++i) {
        const LibraryEntry& e = entries[static_cast<std::size_t>(among[i])];
        if (!e.readable() || !e.confirmedBest) continue;
        const LibraryEntry* holder =
            best ? &entries[static_cast<std::size_t>(among[*best])] : nullptr;
        // The earlier of equal times keeps it: a personal best is only beaten, never matched.
        if (!holder || *e.confirmedBest < *holder->confirmedBest) best = i;
    }
    return best;
}

}  // namespace korimet
