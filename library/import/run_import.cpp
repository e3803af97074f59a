#include "library/import/run_import.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "corrections/correction_file.h"
#include "files/data_file.h"
#include "files/durable_write.h"
#include "files/run_naming.h"
#include "files/small_file.h"
#include "files/trash.h"
#include "library/run_library.h"
#include "library/run_names.h"
#include "setup/setup_file.h"

namespace korimet {

namespace {

namespace fs = std::filesystem;

// The record's first line: a later version's record is never taken for this one's.
constexpr std::string_view kRecordHeader = "korimet-import 1";
// A record of a million files; anything larger is no record of ours.
constexpr std::size_t kMaxRecordBytes = std::size_t{64} * 1024 * 1024;

std::string inFolder(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

FileError fileError(FileErrorCode code, FileOperation operation, std::string path,
                    int systemError = 0) {
    FileError error;
    error.code = code;
    error.operation = operation;
    error.path = std::move(path);
    error.systemError = systemError;
    return error;
}

FileError smallFileError(const SmallFileRead& read, const std::string& path) {
    FileErrorCode code = FileErrorCode::CannotOpen;
    switch (read.problem) {
        case SmallFileProblem::NotAFile:
            code = FileErrorCode::NotAFile;
            break;
        case SmallFileProblem::CannotRead:
            code = FileErrorCode::CannotRead;
            break;
        case SmallFileProblem::TooLarge:
            code = FileErrorCode::TooLarge;
            break;
        case SmallFileProblem::None:
        case SmallFileProblem::CannotOpen:
            break;
    }
    return fileError(code, FileOperation::Read, path, read.systemError);
}

// A source file as found: a pipe, a device or a socket under a run's name is refused by what
// it is, before anything opens it (opening a serial device alone changes its lines).
struct Looked {
    std::optional<FileError> refused;
    std::time_t modified = 0;
};

Looked look(const std::string& path) {
    Looked looked;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        looked.refused = fileError(FileErrorCode::CannotOpen, FileOperation::Read, path, errno);
    } else if (S_ISDIR(info.st_mode)) {
        looked.refused = fileError(FileErrorCode::CannotOpen, FileOperation::Read, path, EISDIR);
    } else if (!S_ISREG(info.st_mode)) {
        looked.refused = fileError(FileErrorCode::NotAFile, FileOperation::Read, path);
    }
    looked.modified = info.st_mtime;
    return looked;
}

// Where a run's copy is filed, and whether that time is only a guess.
struct Placing {
    LocalTime when;
    bool guessed = false;
};

// The date and time a source's name gives: the library's own pattern in the last folder and
// the file's name, then a date and time in the file's name alone.
std::optional<Placing> placingFromName(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    if (slash != std::string::npos && slash > 0) {
        const auto before = path.rfind('/', slash - 1);
        const std::string lastTwo = before == std::string::npos ? path : path.substr(before + 1);
        if (const std::optional<NameInfo> named = parseLibraryName(lastTwo))
            return Placing{named->downloaded, named->guessed};
    }
    if (const std::optional<NameDateTime> t = dateTimeInName(name))
        return Placing{{t->year, t->month, t->day, t->hour, t->minute, t->second}, false};
    return std::nullopt;
}

LocalTime localTimeOfSeconds(std::time_t seconds) {
    return localTimeOf(std::chrono::system_clock::from_time_t(seconds));
}

// What the import knows of a run the library holds: a few words, whatever its memo.
struct KnownRun {
    std::vector<std::uint64_t> memos;  // digests of its files' memos
    Placing placing;                   // of the file a version is named after
    bool conflictCopy = false;
    bool holds(std::uint64_t memo) const {
        return std::find(memos.begin(), memos.end(), memo) != memos.end();
    }
};

// Which of a run's files its versions are named after: as the listing picks the run's row,
// an original before a conflict copy, a time read off a download before a guessed one, then
// the oldest.
bool betterPlacing(const KnownRun& a, const KnownRun& b) {
    if (a.conflictCopy != b.conflictCopy) return !a.conflictCopy;
    if (a.placing.guessed != b.placing.guessed) return !a.placing.guessed;
    return a.placing.when < b.placing.when;
}

using KnownRuns = std::unordered_map<std::uint64_t, KnownRun>;

void remember(KnownRuns& known, std::uint64_t identity, std::uint64_t memo, const KnownRun& file) {
    const auto [at, added] = known.try_emplace(identity, file);
    KnownRun& run = at->second;
    if (!added && betterPlacing(file, run)) {
        run.placing = file.placing;
        run.conflictCopy = file.conflictCopy;
    }
    if (!run.holds(memo)) run.memos.push_back(memo);
}

// The runs the library holds, one file read at a time. False when cancelled. Progress stays
// at none done meanwhile, but goes on being said: a long look at a large library is no hang.
bool indexLibrary(const std::string& library, const std::vector<std::string>& paths,
                  KnownRuns& known, const std::atomic<bool>* cancel, const ImportProgress& progress,
                  int total) {
    for (const std::string& relative : paths) {
        if (cancelled(cancel)) return false;
        if (progress) progress(0, total);
        const std::string full = inFolder(library, relative);
        const Looked looked = look(full);
        if (looked.refused) continue;
        const DataFileReadResult read = loadDataFile(full, MemoField::Read, FileKinds::RegularOnly);
        if (!read) continue;
        KnownRun file;
        if (const std::optional<NameInfo> named = parseLibraryName(relative)) {
            file.placing = {named->downloaded, named->guessed};
            file.conflictCopy = named->conflictCopy;
        } else {
            file.placing = {localTimeOfSeconds(looked.modified), true};
            file.conflictCopy = conflictOriginal(relative).has_value();
        }
        remember(known, runIdentity(read.content->data), memoDigestOf(read.content->memo), file);
    }
    return true;
}

// The record of the files this import added, written as each batch takes its names, so that an
// import killed half way is taken back too (all but the files of a batch being named at that
// moment). It replaces the previous import's record only once this import adds a file.
class ImportRecord {
  public:
    explicit ImportRecord(std::string path) : path_(std::move(path)) {}
    ~ImportRecord() {
        if (fd_ >= 0) ::close(fd_);
    }
    ImportRecord(const ImportRecord&) = delete;
    ImportRecord& operator=(const ImportRecord&) = delete;

    // Before files take their names: the record is ready to take them.
    FileError ready() {
        if (fd_ >= 0) return {};
        fd_ = ::open(path_.c_str(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                     0666);
        if (fd_ < 0)
            return fileError(FileErrorCode::CannotCreate, FileOperation::Save, path_, errno);
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            return fileError(FileErrorCode::NotAFile, FileOperation::Save, path_);
        }
        return write(std::string(kRecordHeader) + "\n");
    }

    FileError add(const std::string& relative) { return write(relative + "\n"); }

    // The record outlives a power cut as the runs it names do.
    FileError finish() {
        if (fd_ < 0) return {};
        const int fd = std::exchange(fd_, -1);
        const bool synced = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        if (!synced)
            return fileError(FileErrorCode::CannotWrite, FileOperation::Save, path_, error);
        const std::string folder = fs::path(path_).parent_path().string();
        if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return {};
    }

  private:
    FileError write(const std::string& line) {
        std::string_view rest = line;
        while (!rest.empty()) {
            const ssize_t n = ::write(fd_, rest.data(), rest.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                return fileError(FileErrorCode::CannotWrite, FileOperation::Save, path_,
                                 n < 0 ? errno : EIO);
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
        return {};
    }

    std::string path_;
    int fd_ = -1;
};

// The files kept beside a run, which go where it goes.
struct BesideFile {
    std::string_view suffix;
    std::size_t maxBytes;
};
constexpr BesideFile kBesideFiles[] = {{kCorrectionFileSuffix, kMaxCorrectionFileBytes},
                                       {kSetupFileSuffix, kMaxSetupFileBytes}};

// A file beside a source run: its bytes, none when there is none, or why it cannot be copied.
struct SourceBeside {
    std::optional<std::string> bytes;
    std::optional<FileError> refused;
};

SourceBeside sourceBeside(const std::string& source, const BesideFile& kind) {
    SourceBeside found;
    const std::string from = source + std::string(kind.suffix);
    struct stat info {};
    if (::lstat(from.c_str(), &info) != 0 && errno == ENOENT) return found;
    const Looked looked = look(from);
    if (looked.refused) {
        found.refused = looked.refused;
        return found;
    }
    SmallFileRead read = readSmallFile(from, kind.maxBytes, FileKinds::RegularOnly);
    if (!read.bytes) {
        found.refused = smallFileError(read, from);
    } else {
        found.bytes = std::move(read.bytes);
    }
    return found;
}

FileError writeError(const DurableWrite& written, FileOperation operation,
                     const std::string& path) {
    if (written.status == DurableWrite::Status::NameTaken)
        return fileError(FileErrorCode::NoFreeName, operation, path);
    return fileError(written.created ? FileErrorCode::CannotWrite : FileErrorCode::CannotCreate,
                     operation, path, written.error);
}

// A name the record may hold: one an import writes, inside the library. A record changed by
// hand never sends anything else to the trash.
bool importedName(std::string_view line) {
    if (line.empty() || line.front() == '/' || line.find("..") != std::string_view::npos)
        return false;
    std::string_view run = line;
    for (const BesideFile& kind : kBesideFiles) {
        if (run.ends_with(kind.suffix)) {
            run.remove_suffix(kind.suffix.size());
            break;
        }
    }
    const std::optional<NameInfo> named = parseLibraryName(std::string(run));
    return named && !named->conflictCopy;
}

// A run to be copied into the library, and where.
struct Copy {
    std::string source;
    bool version = false;
    Placing placing;
    std::string day;  // the library's folder it goes into
};

// Copies runs into the library a batch at a time: a batch's files are synced together, then
// named, then recorded, then their corrections copied the same way. Counts go into the summary
// only once a copy has its name.
class Copier {
  public:
    Copier(const std::string& library, std::string record, ImportSummary& summary)
        : library_(library),
          prefix_(inFolder(library, "")),
          record_(std::move(record)),
          summary_(summary) {}

    // False when the import has to stop (summary.error says why).
    bool add(Copy copy, std::string_view bytes, int carId, const std::string& tag) {
        const RunFileCandidates names =
            libraryNameCandidates(copy.placing.when, carId, tag, copy.placing.guessed);
        const std::string day = fs::path(inFolder(library_, names(1))).parent_path().string();
        // A season's runs share a few hundred days: each folder is made (and its path looked
        // at) once, not once a run.
        if (!madeFolders_.count(day)) {
            std::error_code ec;
            fs::create_directories(day, ec);
            if (ec) {
                fail(fileError(FileErrorCode::CannotMakeFolder, FileOperation::SaveInFolder, day,
                               ec.value()));
                return false;
            }
            madeFolders_.insert(day);
        }
        // Files copied together share a modification time, so undated runs of one car often
        // share a name: each starts past the attempts its name has taken already, rather than
        // trying them all again.
        const int skipped = namesTaken_[names(1)]++;
        const DurableWrite staged = runs_.stage(
            bytes,
            [this, names, skipped](int attempt) {
                return inFolder(library_, names(attempt + skipped));
            },
            kMaxRunNameAttempts - skipped);
        if (!staged) {
            fail(writeError(staged, FileOperation::SaveInFolder, day));
            return false;
        }
        copy.day = day;
        copies_.push_back(std::move(copy));
        if (runs_.staged() >= kBatchFiles) flush();
        return !summary_.error;
    }

    void finish() {
        flush();
        if (FileError error = record_.finish()) fail(std::move(error));
    }

  private:
    // Files a batch holds at most: its four syncs are shared by that many, and a kill while it
    // is named leaves at most that many out of the record.
    static constexpr std::size_t kBatchFiles = 256;

    void fail(FileError error) {
        if (!summary_.error) summary_.error = std::move(error);
    }

    void flush() {
        if (copies_.empty()) return;
        std::vector<Copy> copies = std::move(copies_);
        copies_.clear();
        if (FileError error = record_.ready()) {
            fail(std::move(error));
            return;  // the staged files go with the batch, unnamed
        }
        const std::vector<DurableBatch::Named> named = runs_.commit();
        std::vector<std::string> copied(copies.size());  // full paths, for their corrections
        bool recording = true;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (!named[i].write) {
                fail(writeError(named[i].write, FileOperation::SaveInFolder, copies[i].day));
                continue;
            }
            // A file not recorded could not be undone: it goes at once.
            if (recording) {
                if (FileError error = record_.add(named[i].path.substr(prefix_.size()))) {
                    fail(std::move(error));
                    recording = false;
                }
            }
            if (!recording) {
                ::unlink(named[i].path.c_str());
                continue;
            }
            copied[i] = named[i].path;
            if (copies[i].version) {
                ++summary_.versions;
            } else {
                ++summary_.imported;
                if (copies[i].placing.guessed) ++summary_.guessedDates;
            }
        }
        copyCorrections(copies, copied);
    }

    // The corrections and notes beside each source, beside its copy; read again one at a time.
    void copyCorrections(const std::vector<Copy>& copies, const std::vector<std::string>& copied) {
        for (const BesideFile& kind : kBesideFiles) copyBeside(copies, copied, kind);
    }

    void copyBeside(const std::vector<Copy>& copies, const std::vector<std::string>& copied,
                    const BesideFile& kind) {
        std::vector<std::size_t> staged;
        for (std::size_t i = 0; i < copies.size(); ++i) {
            if (copied[i].empty()) continue;
            SourceBeside found = sourceBeside(copies[i].source, kind);
            if (found.refused) summary_.correctionsNotCopied.push_back(std::move(*found.refused));
            if (!found.bytes) continue;
            const std::string to = copied[i] + std::string(kind.suffix);
            const DurableWrite written = corrections_.stage(
                *found.bytes, [to](int) { return to; }, 1);
            if (!written) {
                summary_.correctionsNotCopied.push_back(
                    writeError(written, FileOperation::Save, to));
                continue;
            }
            staged.push_back(i);
        }
        const std::vector<DurableBatch::Named> named = corrections_.commit();
        for (std::size_t k = 0; k < named.size(); ++k) {
            const std::string to = copied[staged[k]] + std::string(kind.suffix);
            if (!named[k].write) {
                summary_.correctionsNotCopied.push_back(
                    writeError(named[k].write, FileOperation::Save, to));
            } else if (FileError error = record_.add(to.substr(prefix_.size()))) {
                ::unlink(to.c_str());
                fail(std::move(error));
            }
        }
    }

    std::string library_;
    std::string prefix_;
    ImportRecord record_;
    ImportSummary& summary_;
    std::set<std::string> madeFolders_;
    std::unordered_map<std::string, int> namesTaken_;  // by first name, in this import
    DurableBatch runs_;
    DurableBatch corrections_;
    std::vector<Copy> copies_;
};

}  // namespace

std::string importRecordName(const std::string& tag) {
    return tag.empty() ? ".korimet-last-import" : ".korimet-last-import-" + tag;
}

ImportSummary importRuns(const std::string& library, const std::vector<std::string>& sources,
                         const std::string& tag, const std::atomic<bool>* cancel,
                         const ImportProgress& progress) {
    ImportSummary summary;
    // Every source first: a folder that cannot be used stops the import before anything
    // is copied. Only names are kept, never a file's bytes.
    std::vector<std::string> files;
    for (const std::string& source : sources) {
        std::vector<std::string> relative;
        std::vector<FileError> unreadableFolders;
        FileError error;
        if (!listRunFiles(source, relative, error, &unreadableFolders)) {
            summary.error = std::move(error);
            return summary;
        }
        std::sort(relative.begin(), relative.end());
        for (const std::string& r : relative) files.push_back(inFolder(source, r));
        for (FileError& folder : unreadableFolders) summary.unreadable.push_back(std::move(folder));
    }
    summary.filesFound = static_cast<int>(files.size());
    if (progress) progress(0, summary.filesFound);

    std::error_code ec;
    fs::create_directories(library, ec);
    if (ec) {
        summary.error = fileError(FileErrorCode::CannotMakeFolder, FileOperation::SaveInFolder,
                                  library, ec.value());
        return summary;
    }
    std::vector<std::string> held;
    // A folder below the library that cannot be read (a stick's lost+found) hides nothing an
    // import could add to: the runs there are simply not known.
    std::vector<FileError> unreadableHeld;
    if (FileError error; !listRunFiles(library, held, error, &unreadableHeld)) {
        summary.error = std::move(error);
        return summary;
    }
    KnownRuns known;
    if (!indexLibrary(library, held, known, cancel, progress, summary.filesFound)) {
        summary.cancelled = true;
        return summary;
    }
    held = {};

    Copier copier(library, inFolder(library, importRecordName(tag)), summary);
    std::string bytes;
    for (const std::string& source : files) {
        if (cancelled(cancel)) {
            summary.cancelled = true;
            break;
        }
        const Looked looked = look(source);
        DataFileReadResult read;
        if (looked.refused) {
            read.error = *looked.refused;
        } else {
            read = loadDataFileKeepingBytes(source, bytes, MemoField::Read, FileKinds::RegularOnly);
        }
        if (!read) {
            summary.unreadable.push_back(std::move(read.error));
        } else {
            const std::uint64_t identity = runIdentity(read.content->data);
            const std::uint64_t memo = memoDigestOf(read.content->memo);
            const auto same = known.find(identity);
            if (same != known.end() && same->second.holds(memo)) {
                ++summary.duplicates;
            } else {
                Copy copy;
                copy.source = source;
                copy.version = same != known.end();
                if (copy.version) {
                    copy.placing = same->second.placing;
                    same->second.memos.push_back(memo);
                } else {
                    if (const std::optional<Placing> named = placingFromName(source)) {
                        copy.placing = *named;
                    } else {
                        copy.placing = {localTimeOfSeconds(looked.modified), true};
                    }
                    KnownRun run;
                    run.placing = copy.placing;
                    run.memos.push_back(memo);
                    known.emplace(identity, std::move(run));
                }
                if (!copier.add(std::move(copy), bytes, read.content->data.carId, tag)) break;
            }
        }
        // The next file's bytes take this one's place: never two files' at a time.
        bytes.clear();
        ++summary.filesDone;
        if (progress) progress(summary.filesDone, summary.filesFound);
    }
    copier.finish();
    return summary;
}

ImportUndone undoLastImport(const std::string& library, const std::string& tag) {
    ImportUndone undone;
    const std::string recordPath = inFolder(library, importRecordName(tag));
    const SmallFileRead read = readSmallFile(recordPath, kMaxRecordBytes, FileKinds::RegularOnly);
    if (!read.bytes) {
        if (read.problem == SmallFileProblem::CannotOpen && read.systemError == ENOENT)
            return undone;
        undone.error = smallFileError(read, recordPath);
        return undone;
    }
    undone.recorded = true;
    const std::string_view text = *read.bytes;
    std::vector<std::string_view> lines;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = text.find('\n', from);
        // An import killed while writing a name leaves it cut short: that one file is left.
        if (end == std::string_view::npos) {
            if (importedName(text.substr(from))) lines.push_back(text.substr(from));
            break;
        }
        lines.push_back(text.substr(from, end - from));
        from = end + 1;
    }
    if (lines.empty() || lines.front() != kRecordHeader ||
        !std::all_of(lines.begin() + 1, lines.end(), importedName)) {
        undone.foreignRecord = true;
        return undone;
    }
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
        const std::string relative(*line);
        const std::string full = inFolder(library, relative);
        struct stat info {};
        if (::lstat(full.c_str(), &info) != 0 && errno == ENOENT) {
            undone.missing.push_back(relative);
        } else if (moveToTrash(full)) {
            undone.moved.push_back(relative);
        } else {
            undone.failed.push_back(relative);
        }
    }
    if (undone.failed.empty()) {
        if (::unlink(recordPath.c_str()) != 0 && errno != ENOENT)
            undone.error =
                fileError(FileErrorCode::CannotWrite, FileOperation::Save, recordPath, errno);
        return undone;
    }
    std::string left = std::string(kRecordHeader) + "\n";
    for (const std::string& relative : undone.failed) left += relative + "\n";
    if (const DurableWrite written = writeFileDurably(recordPath, left, ExistingFile::Replace);
        !written)
        undone.error =
            fileError(FileErrorCode::CannotWrite, FileOperation::Save, recordPath, written.error);
    return undone;
}

}  // namespace korimet
