/*
 * Reads, checks, writes and locks the text file of corrections kept beside a run. Loading reads at
 * most kMaxCorrectionFileBytes through readCorrectionBytes, then parseCorrectionFile checks the
 * header and the run fingerprint and replays every step on a copy of the lap list, so a file is
 * taken whole or not at all. loadCorrections falls back to files of conflict-copied names in the
 * folder when the run's own file fits other laps. A read-modify-write takes lockCorrections first;
 * saveCorrectionsOver then re-reads, compares with what the caller saw, and only then hands over
 * to saveCorrections, which removes the file or writes it durably.
 */
#include "corrections/correction_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <utility>

#include "files/conflict_copies.h"
#include "files/data_file.h"
#include "files/durable_write.h"
#include "files/small_file.h"
#include "lapdata/run_statistics.h"

namespace korimet {

namespace {

constexpr std::string_view kMagic = "korimet-corrections";

CorrectionFileError failure(CorrectionFileErrorCode code, std::string_view path, int line = 0,
                            int systemError = 0) {
    return {code, std::string(path), line, systemError, {}};
}

std::optional<int> parseNumber(std::string_view text) {
    int value = 0;
    // Both signs are refused so only bare digits parse, since from_chars for int would take "-3".
    // Trailing text ("12x") fails the end check, and a value past int's range comes back as an
    // error code, so it also gives nullopt.
    if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Splits "word rest" at the one space; no leading, trailing or doubled spaces.
std::optional<std::pair<std::string_view, std::string_view>> twoWords(std::string_view line) {
    // "split 9" gives ("split", "9"); " split 9" fails at space 0, and "split  9" or "split 9 "
    // fail because the rest holds a space.
    const auto space = line.find(' ');
    if (space == std::string_view::npos || space == 0) return std::nullopt;
    const auto rest = line.substr(space + 1);
    if (rest.empty() || rest.find(' ') != std::string_view::npos) return std::nullopt;
    return std::pair{line.substr(0, space), rest};
}

std::optional<std::string> readCorrectionBytes(const std::string& path, bool& missing,
                                               CorrectionFileError& error) {
    // `missing` is reset first, and only an open failing with ENOENT sets it; then `error` is left
    // as given, since a missing file is not an error to the callers.
    missing = false;
    // A named pipe in the folder must not make the window wait.
    SmallFileRead read = readSmallFile(path, kMaxCorrectionFileBytes, FileKinds::RegularOnly);
    if (read.bytes) return std::move(read.bytes);
    switch (read.problem) {
        case SmallFileProblem::CannotOpen:
            // A folder under the name is reported like any other non-regular file.
            if (read.systemError == ENOENT) {
                missing = true;
            } else if (read.systemError == EISDIR) {
                error = failure(CorrectionFileErrorCode::NotAFile, path);
            } else {
                error = failure(CorrectionFileErrorCode::CannotOpen, path, 0, read.systemError);
            }
            break;
        case SmallFileProblem::NotAFile:
            error = failure(CorrectionFileErrorCode::NotAFile, path);
            break;
        case SmallFileProblem::CannotRead:
            error = failure(CorrectionFileErrorCode::CannotRead, path, 0, read.systemError);
            break;
        case SmallFileProblem::TooLarge:
        // A read that brings no bytes and names no problem is reported as TooLarge.
        case SmallFileProblem::None:
            error = failure(CorrectionFileErrorCode::TooLarge, path);
            break;
    }
    return std::nullopt;
}

}  // namespace

std::string_view correctionFileErrorName(CorrectionFileErrorCode code) {
    switch (code) {
        case CorrectionFileErrorCode::None:
            return "none";
        case CorrectionFileErrorCode::CannotOpen:
            return "cannotOpen";
        case CorrectionFileErrorCode::CannotRead:
            return "cannotRead";
        case CorrectionFileErrorCode::NotAFile:
            return "notAFile";
        case CorrectionFileErrorCode::TooLarge:
            return "tooLarge";
        case CorrectionFileErrorCode::NotCorrections:
            return "notCorrections";
        case CorrectionFileErrorCode::LaterVersion:
            return "laterVersion";
        case CorrectionFileErrorCode::BadLine:
            return "badLine";
        case CorrectionFileErrorCode::OtherRun:
            return "otherRun";
        case CorrectionFileErrorCode::StepRefused:
            return "stepRefused";
        case CorrectionFileErrorCode::CannotSave:
            return "cannotSave";
        case CorrectionFileErrorCode::CannotRemove:
            return "cannotRemove";
        case CorrectionFileErrorCode::NotReplaced:
            return "notReplaced";
        case CorrectionFileErrorCode::Busy:
            return "busy";
        case CorrectionFileErrorCode::Changed:
            return "changed";
    }
    // Reached only for a value outside the listed enumerators.
    return "none";
}

std::string correctionFilePath(const std::string& runPath) {
    return runPath + std::string(kCorrectionFileSuffix);
}

// Each piece (the decimal count, then each counted lap as formatFileNumber writes it) is followed
// by a newline byte, so laps "1","23" and "12","3" hash differently. Only the first countedLaps
// laps take part. The result reads "count hex", e.g. "17 " and then 16 lowercase hex digits.
std::string lapFingerprint(const LapData& downloaded) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const auto add = [&hash](std::string_view text) {
        for (const unsigned char c : text) {
            hash ^= c;
            hash *= 0x100000001b3ULL;
        }
        hash ^= '\n';
        hash *= 0x100000001b3ULL;
    };
    const int counted = countedLaps(downloaded);
    add(std::to_string(counted));
    for (int i = 0; i < counted; ++i) {
        add(formatFileNumber(downloaded.laps[static_cast<std::size_t>(i)]));
    }
    // 16 hex digits plus the terminating NUL fill 17 chars; %016llx pads with leading zeros.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return std::to_string(counted) + " " + text;
}

// Laps are written from 1: a Correction with lap 3 gives the line "<kind> 4". Every line ends in a
// newline, so a file without steps is just the two header lines.
std::string correctionFileBytes(const LapData& downloaded, const std::vector<Correction>& steps) {
    std::string bytes = std::string(kMagic) + " " + std::to_string(kCorrectionFileVersion) + "\n";
    bytes += "run " + lapFingerprint(downloaded) + "\n";
    for (const auto& step : steps) {
        bytes +=
            std::string(correctionKindName(step.kind)) + " " + std::to_string(step.lap + 1) + "\n";
    }
    return bytes;
}

CorrectionFileRead parseCorrectionFile(std::string_view bytes, const LapData& downloaded,
                                       std::string_view path) {
    CorrectionFileRead read;
    std::vector<std::string_view> lines;
    // A final newline adds no empty last line because the loop stops at the end, but an empty line
    // in the middle is kept and then fails twoWords as BadLine. A CR before the LF is not
    // stripped, so "split 9\r" fails parseNumber.
    for (std::size_t start = 0; start < bytes.size();) {
        auto end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const auto header = lines.empty() ? std::nullopt : twoWords(lines[0]);
    if (!header || header->first != kMagic) {
        read.error = failure(CorrectionFileErrorCode::NotCorrections, path, 1);
        return read;
    }
    const auto version = parseNumber(header->second);
    if (!version || *version < 1) {
        read.error = failure(CorrectionFileErrorCode::BadLine, path, 1);
        return read;
    }
    // The version text goes into detail so the user can be told which later version the file
    // claims.
    if (*version > kCorrectionFileVersion) {
        read.error = failure(CorrectionFileErrorCode::LaterVersion, path, 1);
        read.error.detail = std::string(header->second);
        return read;
    }
    // substr(0, 4) of a shorter line is the whole line, so a bare "run" fails the compare.
    if (lines.size() < 2 || lines[1].substr(0, 4) != "run ") {
        read.error = failure(CorrectionFileErrorCode::BadLine, path, 2);
        return read;
    }
    // A fingerprint of other laps gives OtherRun, which loadCorrections takes as the cue to look
    // at nearby names.
    if (lines[1].substr(4) != lapFingerprint(downloaded)) {
        read.error = failure(CorrectionFileErrorCode::OtherRun, path, 2);
        return read;
    }
    auto laps = lapList(downloaded);
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const int lineNumber = static_cast<int>(i) + 1;
        const auto words = twoWords(lines[i]);
        const auto kind = words ? correctionKindNamed(words->first) : std::nullopt;
        const auto lap = words ? parseNumber(words->second) : std::nullopt;
        if (!kind || !lap || *lap < 1) {
            read.error = failure(CorrectionFileErrorCode::BadLine, path, lineNumber);
            read.steps.clear();
            return read;
        }
        // "merge-next 4" becomes lap 3, counted from 0; lap 0 was refused above, so no step gets
        // lap -1.
        const Correction step{*kind, *lap - 1};
        if (applyCorrection(laps, step) != CorrectionRefusal::None) {
            read.error = failure(CorrectionFileErrorCode::StepRefused, path, lineNumber);
            read.steps.clear();
            return read;
        }
        read.steps.push_back(step);
    }
    return read;
}

namespace {

// The correction files of a run's name in its folder, and how many of them are copies.
struct NearbyCorrections {
    std::vector<std::string> candidates;
    int conflicts = 0;  // copies of the file of the original name
    int runCopies = 0;  // conflict copies of the original run
};

// ".krt" alone, of length 4, is not taken as a run name.
bool runName(std::string_view name) {
    return name.size() > 4 && name.substr(name.size() - 4) == ".krt";
}

// `original` is the name this one is a copy of, or the name itself. The own file and the
// original's file are skipped because the caller already tries them; dot names also drop the "."
// and ".." entries. Candidates are copies of the original's correction file, counted in
// `conflicts`, and correction files of other copies of the run. Sorting makes the order tried
// independent of the listing's order.
NearbyCorrections nearbyCorrections(const std::string& name,
                                    const std::vector<std::string>& folderNames) {
    NearbyCorrections found;
    const std::string original = conflictOriginal(name).value_or(name);
    const std::string originalCorrections = original + std::string(kCorrectionFileSuffix);
    const std::string own = name + std::string(kCorrectionFileSuffix);
    // The original's own file is no copy: tried whether or not a listing saw it.
    if (original != name) found.candidates.push_back(originalCorrections);
    for (const std::string& n : folderNames) {
        if (n == own || n == originalCorrections || n.empty() || n.front() == '.') continue;
        const std::optional<std::string> copyOf = conflictOriginal(n);
        if (copyOf == original && runName(n)) ++found.runCopies;
        if (copyOf == originalCorrections) {
            found.candidates.push_back(n);
            ++found.conflicts;
        } else if (n.ends_with(kCorrectionFileSuffix)) {
            const std::string run = n.substr(0, n.size() - kCorrectionFileSuffix.size());
            if (conflictOriginal(run) == original) found.candidates.push_back(n);
        }
    }
    std::sort(found.candidates.begin(), found.candidates.end());
    return found;
}

// A folder that cannot be opened or listed gives no names, so nothing nearby is found. On success
// fdopendir takes over the descriptor and closedir closes it; on failure it is closed by hand.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* item = ::readdir(dir)) names.emplace_back(item->d_name);
    ::closedir(dir);
    return names;
}

}  // namespace

CorrectedRunRead loadCorrections(const std::string& runPath, const LapData& downloaded,
                                 const std::vector<std::string>* folderNames, bool countConflicts) {
    // A path without a slash is taken from the current folder: folder ".", name the whole path.
    // The folder is read only when looking around or when conflicts are wanted; names from the
    // caller replace the reading. `conflicts` is filled even when the own file is kept. Candidates
    // are tried in sorted order: the first one found that parses without error wins and records
    // its name in foundAt, while the others are passed over silently.
    CorrectedRunRead own = loadCorrectionsFrom(correctionFilePath(runPath), downloaded);
    const auto slash = runPath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : runPath.substr(0, slash);
    const std::string name = slash == std::string::npos ? runPath : runPath.substr(slash + 1);
    const bool copy = conflictOriginal(name).has_value();
    const bool lookAround =
        own.error.code == CorrectionFileErrorCode::OtherRun || (!own.fileFound && copy);
    if (!lookAround && !folderNames && !countConflicts) return own;
    const std::vector<std::string> read =
        folderNames ? std::vector<std::string>() : namesIn(folder);
    const NearbyCorrections nearby = nearbyCorrections(name, folderNames ? *folderNames : read);
    own.conflicts = nearby.conflicts;
    if (!lookAround) return own;
    for (const std::string& candidate : nearby.candidates) {
        CorrectedRunRead other = loadCorrectionsFrom(folder + "/" + candidate, downloaded);
        if (!other.fileFound || other.error) continue;
        other.foundAt = candidate;
        other.conflicts = nearby.conflicts;
        return other;
    }
    // The file of its name was made for a copy's laps: this run simply has none.
    if (!copy && nearby.runCopies > 0) {
        // The downloaded run with no file found and no error, so own's OtherRun error is not shown
        // for a file that belongs to a copy.
        CorrectedRunRead none{RunCorrections(downloaded), false, {}, {}, nearby.conflicts};
        return none;
    }
    // Otherwise the own result, with its error (OtherRun, say) for the user.
    return own;
}

CorrectedRunRead loadCorrectionsFrom(const std::string& path, const LapData& downloaded) {
    // Starts as the downloaded run, so every early return hands back the uncorrected run; steps
    // are applied only after the whole file parsed.
    CorrectedRunRead result{RunCorrections(downloaded), false, {}, {}, 0};
    bool missing = false;
    const auto bytes = readCorrectionBytes(path, missing, result.error);
    if (!bytes) return result;
    result.fileFound = true;
    auto parsed = parseCorrectionFile(*bytes, downloaded, path);
    if (parsed.error) {
        result.error = parsed.error;
        return result;
    }
    result.corrections.applyAll(parsed.steps);
    return result;
}

CorrectionFileError saveCorrections(const std::string& runPath, const RunCorrections& corrections) {
    const auto path = correctionFilePath(runPath);
    // The kind is checked before anything else, so a pipe, device or folder under the name is
    // neither unlinked nor replaced.
    if (const FileKind kind = fileKindAt(path);
        kind != FileKind::Missing && kind != FileKind::Regular)
        return failure(CorrectionFileErrorCode::NotReplaced, path);
    if (corrections.steps().empty()) {
        // A file already gone counts as removed.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            return failure(CorrectionFileErrorCode::CannotRemove, path, 0, errno);
        }
        return {};
    }
    const auto written =
        writeFileDurably(path, correctionFileBytes(corrections.downloaded(), corrections.steps()),
                         ExistingFile::Replace);
    // A NotAFile status from the write itself is also reported as NotReplaced.
    if (written.status == DurableWrite::Status::NotAFile)
        return failure(CorrectionFileErrorCode::NotReplaced, path);
    if (!written) return failure(CorrectionFileErrorCode::CannotSave, path, 0, written.error);
    return {};
}

CorrectionLock::CorrectionLock(CorrectionLock&& other) noexcept
    : folder_(std::exchange(other.folder_, -1)) {}

CorrectionLock& CorrectionLock::operator=(CorrectionLock&& other) noexcept {
    if (this != &other) {
        // The held folder is closed first, which lets its lock go, before `other`'s is taken over.
        if (folder_ >= 0) ::close(folder_);
        folder_ = std::exchange(other.folder_, -1);
    }
    return *this;
}

// Closing the folder lets the lock go, as the system does for a killed program.
CorrectionLock::~CorrectionLock() {
    if (folder_ >= 0) ::close(folder_);
}

CorrectionLockTaken lockCorrections(const std::string& runPath, std::chrono::milliseconds wait) {
    const auto slash = runPath.rfind('/');
    // A run at the root locks "/"; a bare name locks the current folder.
    const std::string folder = slash == std::string::npos ? "."
                               : slash == 0               ? "/"
                                                          : runPath.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for this gives no lock; reading or writing the file
    // then says what is wrong, and the save's compare still stands.
    if (fd < 0) return {CorrectionLock(-1), {}};
    CorrectionLock lock(fd);
    // Pauses double from 1 ms (1, 2, 4, 8, 16, 32) and then stay at 50 ms until `wait` has passed.
    // EINTR retries at once without a pause. With a zero wait there is one try and then Busy. On
    // each early return `lock` is destroyed, which closes the folder.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto pause = std::chrono::milliseconds(1);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // A file system without locks (some network shares).
        if (errno != EWOULDBLOCK) return {CorrectionLock(-1), {}};
        if (std::chrono::steady_clock::now() >= deadline) {
            return {std::nullopt,
                    failure(CorrectionFileErrorCode::Busy, correctionFilePath(runPath))};
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
    // The folder stays open, and so locked, until the returned CorrectionLock is destroyed.
    return {std::move(lock), {}};
}

// Asking for a lock makes callers take lockCorrections first. `now` stays nullopt for a file that
// does not parse; it is empty for a missing file and holds the steps otherwise. Example: a caller
// that saw no file (an empty list) while another program wrote one step gets Changed. A file that
// does not parse, seen as nullopt, compares equal and is replaced.
CorrectionFileError saveCorrectionsOver(const CorrectionLock& /*held*/, const std::string& runPath,
                                        const SeenSteps& seen, const RunCorrections& corrections) {
    const auto path = correctionFilePath(runPath);
    CorrectionFileError readError;
    bool missing = false;
    const auto bytes = readCorrectionBytes(path, missing, readError);
    SeenSteps now;
    if (bytes) {
        auto parsed = parseCorrectionFile(*bytes, corrections.downloaded(), path);
        if (!parsed.error) now = std::move(parsed.steps);
    } else if (missing) {
        now.emplace();
    } else if (seen) {
        // Not a change by another program: the file cannot be read, and that is the news.
        return readError;
    }
    if (now != seen) return failure(CorrectionFileErrorCode::Changed, path);
    return saveCorrections(runPath, corrections);
}

}  // namespace korimet
