// Importing runs kept elsewhere: random source folders of every kind of file, imported twice
// into a library that already holds runs, and what the library, the sources and the summary
// look like afterwards.

#include "library/import/run_import.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "corrections/correction_file.h"
#include "corrections/lap_corrections.h"
#include "corrections/run_generator.h"
#include "files/data_file.h"
#include "files/durable_write.h"
#include "library/run_library.h"
#include "library/run_names.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::readBytes;

constexpr const char* kTag = "k3mx";

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void setModified(const fs::path& path, std::time_t when) {
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// What a run file holds, as the library tells runs apart.
struct Held {
    std::uint64_t identity = 0;
    std::uint64_t memo = 0;
    friend auto operator<=>(const Held&, const Held&) = default;
};

std::optional<Held> heldIn(const std::string& bytes) {
    const DataFileReadResult read = readDataFileBytes(bytes, "x");
    if (!read) return std::nullopt;
    return Held{runIdentity(read.content->data), memoDigestOf(read.content->memo)};
}

// One file under the sources and what the import is to make of it.
struct Source {
    fs::path path;
    std::string bytes;                     // empty for a named pipe
    std::optional<FileErrorCode> refused;  // the reader's reason; none for a run
    Held held;
    std::optional<LocalTime> named;  // the time its name gives
    LocalTime modified;
    bool corrections = false;
};

// A library holding runs, and source folders holding new runs, copies of the library's, the
// same runs with other memos, runs in other encodings, garbage, a file too large and a named
// pipe, in nested folders, named with and without dates.
class World {
  public:
    explicit World(std::uint64_t seed) : rng_(seed), runs_(seed) {
        library = dir_.path() / "library";
        sources = {dir_.path() / "stick", dir_.path() / "old laptop"};
        for (int i = 0; i < 8; ++i) keepInLibrary();
        const int count = 40 + static_cast<int>(rng_() % 40);
        for (int i = 0; i < count; ++i) addSource();
        addSpecials();
    }

    // The library's files: relative path -> bytes.
    std::map<std::string, std::string> libraryFiles() const {
        std::map<std::string, std::string> files;
        std::vector<std::string> paths;
        FileError error;
        if (!listRunFiles(library.string(), paths, error)) return files;
        for (const std::string& p : paths) files[p] = readBytes(library / p);
        return files;
    }

    // Every file under the sources, whatever it is: path -> bytes (a pipe's as "|fifo|").
    std::map<std::string, std::string> sourceState() const {
        std::map<std::string, std::string> state;
        for (const fs::path& root : sources) {
            for (const auto& e : fs::recursive_directory_iterator(root)) {
                if (e.is_fifo()) {
                    state[e.path().string()] = "|fifo|";
                } else if (e.is_regular_file()) {
                    struct stat info {};
                    ::stat(e.path().c_str(), &info);
                    // The large file is checked by size and time, not read.
                    state[e.path().string()] =
                        info.st_size > 1 << 20
                            ? std::to_string(info.st_size) + "@" + std::to_string(info.st_mtime)
                            : readBytes(e.path()) + "@" + std::to_string(info.st_mtime);
                }
            }
        }
        return state;
    }

    std::vector<std::string> sourceFolders() const {
        return {sources[0].string(), sources[1].string()};
    }

    fs::path library;
    std::vector<fs::path> sources;
    std::vector<Source> files;                       // the run files the import is to find
    std::map<std::uint64_t, LocalTime> libraryRuns;  // identity -> time of its library file
    std::set<Held> libraryHeld;

  private:
    LapData randomRun() {
        LapData d = runs_
                        .run(rng_() % 2 ? RunKind::Kart : RunKind::MiniFourWheelDrive,
                             static_cast<PressFault>(rng_() % 3))
                        .data;
        d.carId = static_cast<std::uint8_t>(rng_() % 256);
        d.raceMinutes = static_cast<std::uint8_t>(rng_() % 40);
        d.targetTime = rng_() % 3 == 0 ? kNoTargetTime : (4000 + rng_() % 2000) / 100.0;
        if (rng_() % 8 == 0) d.lapCount = 0;
        return d;
    }

    std::string randomMemo() {
        static const char* pieces[] = {"a",   "Z",  ",",    "\r\n", "\"",    " ",  "練習",
                                       "雨",  "①",  "ｶﾀｶﾅ", "～",   "髙",    "\t", "タイヤ 1.2 bar",
                                       "1,2", "ソ", "表",   "\\",   "コース"};
        std::string memo;
        const int n = static_cast<int>(rng_() % 10);
        for (int i = 0; i < n; ++i) memo += pieces[rng_() % std::size(pieces)];
        return memo;
    }

    // The file's bytes for a run and memo; none when the writer refuses the memo.
    static std::optional<std::string> bytesOf(const LapData& d, const std::string& memo) {
        DataFileWriteResult written = writeDataFileBytes(d, memo);
        return written.bytes;
    }

    LocalTime randomTime() {
        return {2025 + static_cast<int>(rng_() % 2), 1 + static_cast<int>(rng_() % 12),
                1 + static_cast<int>(rng_() % 28),   static_cast<int>(rng_() % 24),
                static_cast<int>(rng_() % 60),       static_cast<int>(rng_() % 60)};
    }

    void keepInLibrary() {
        const LapData d = randomRun();
        const std::optional<std::string> bytes = bytesOf(d, randomMemo());
        if (!bytes) return;
        const LocalTime when = randomTime();
        const std::string name = libraryNameCandidates(when, d.carId)(1);
        if (libraryRuns.count(runIdentity(d)) || fs::exists(library / name)) return;
        writeFile(library / name, *bytes);
        libraryRuns[runIdentity(d)] = when;
        libraryHeld.insert(*heldIn(*bytes));
        libraryBytes_.push_back(*bytes);
    }

    // A run's bytes as the timer's Windows software or a text editor leaves them: a memo
    // saved as UTF-8 with a byte order mark reads as the same memo from other bytes.
    static std::optional<std::string> utf8Edited(const LapData& d, const std::string& memo) {
        if (memo.find('"') != std::string::npos) return std::nullopt;
        std::optional<std::string> bytes = bytesOf(d, "");
        if (!bytes || !bytes->ends_with("\"\"\r\n")) return std::nullopt;
        bytes->resize(bytes->size() - 3);
        return *bytes + "\xEF\xBB\xBF" + memo + "\"\r\n";
    }

    // A folder for the next file, nested at random, and a name with a date or without.
    fs::path placeFor(std::optional<LocalTime>& named) {
        const fs::path root = sources[rng_() % sources.size()];
        static const char* folders[] = {"", "a", "a/b", "a/b/c/d", "シーズン", "x y"};
        fs::path folder = root / folders[rng_() % std::size(folders)];
        const std::string n = std::to_string(++made_);
        const LocalTime t = randomTime();
        named.reset();
        switch (rng_() % 5) {
            case 0: {  // the library's own pattern, in its day folder
                const std::string day =
                    std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day);
                named = t;
                return folder / day /
                       (twoDigits(t.hour) + twoDigits(t.minute) + twoDigits(t.second) + "-car" +
                        twoDigits(static_cast<int>(rng_() % 100)) + "-" + n + ".krt");
            }
            case 1: {  // a date and time in the name
                named = t;
                return folder / ("run_" + std::to_string(t.year) + twoDigits(t.month) +
                                 twoDigits(t.day) + "_" + twoDigits(t.hour) + twoDigits(t.minute) +
                                 twoDigits(t.second) + "-n" + n + ".krt");
            }
            case 2:
                return folder / ("練習" + n + ".krt");
            case 3:
                return folder / ("RUN" + n + ".KRT");
            default:
                return folder / ("run-" + n + ".krt");
        }
    }

    void place(Source s) {
        if (fs::exists(s.path)) return;
        writeFile(s.path, s.bytes);
        const std::time_t when = 1735689600 + static_cast<std::time_t>(rng_() % (400 * 86400));
        setModified(s.path, when);
        s.modified = localTimeOf(std::chrono::system_clock::from_time_t(when));
        files.push_back(std::move(s));
    }

    void addSource() {
        Source s;
        s.path = placeFor(s.named);
        const unsigned kind = static_cast<unsigned>(rng_() % 10);
        const Source* earlier = files.empty() ? nullptr : &files[rng_() % files.size()];
        if (earlier && (earlier->refused || earlier->bytes.empty())) earlier = nullptr;
        std::optional<std::string> bytes;
        if (kind == 4 && !libraryBytes_.empty()) {  // a run the library holds
            bytes = libraryBytes_[rng_() % libraryBytes_.size()];
        } else if (kind == 5 && !libraryBytes_.empty()) {  // the same with another memo
            const std::string& held = libraryBytes_[rng_() % libraryBytes_.size()];
            bytes = bytesOf(readDataFileBytes(held, "x").content->data, randomMemo());
        } else if (kind == 6 && earlier) {  // a copy of another source
            bytes = earlier->bytes;
        } else if (kind == 7 && earlier) {  // another source's run with another memo
            bytes = bytesOf(readDataFileBytes(earlier->bytes, "x").content->data, randomMemo());
        } else if (kind == 8 && earlier) {  // another source's run and memo in other bytes
            const DataFileReadResult read = readDataFileBytes(earlier->bytes, "x");
            bytes = utf8Edited(read.content->data, read.content->memo);
        } else if (kind == 9) {  // not a run
            const std::string garbage[] = {"garbage\r\n", "", "7,3,61.5\r\n", "\"memo only\"",
                                           std::string(300, '9') + "\r\n"};
            s.bytes = garbage[rng_() % std::size(garbage)];
            s.refused = readDataFileBytes(s.bytes, s.path.string()).error.code;
            place(std::move(s));
            return;
        } else {  // a run new to the library
            const LapData d = randomRun();
            bytes = bytesOf(d, randomMemo());
            s.corrections = bytes && countedLaps(d) >= 2 && rng_() % 3 == 0;
        }
        if (!bytes) return;
        s.bytes = *bytes;
        s.held = *heldIn(s.bytes);
        const bool corrections = s.corrections;
        const fs::path path = s.path;
        const std::size_t before = files.size();
        place(std::move(s));
        if (corrections && files.size() > before) {
            RunCorrections steps(readDataFileBytes(files.back().bytes, "x").content->data);
            ASSERT_EQ(steps.apply({CorrectionKind::LeaveOut, 0}), CorrectionRefusal::None);
            ASSERT_FALSE(saveCorrections(path.string(), steps));
        }
    }

    // Files the import must refuse unopened or unread, and names it must not even list.
    void addSpecials() {
        const fs::path deep = sources[0] / "a" / "b";
        fs::create_directories(deep);
        Source pipe;
        pipe.path = deep / "timer.krt";
        ASSERT_EQ(::mkfifo(pipe.path.c_str(), 0600), 0);
        pipe.refused = FileErrorCode::NotAFile;
        files.push_back(pipe);
        Source large;
        large.path = sources[1] / "huge.krt";
        writeFile(large.path, bytesOf(randomRun(), "").value_or(""));
        ASSERT_EQ(::truncate(large.path.c_str(), static_cast<off_t>(kMaxDataFileBytes) + 1), 0);
        large.refused = FileErrorCode::TooLarge;
        files.push_back(large);
        const std::string run = *bytesOf(randomRun(), "hidden");
        writeFile(sources[0] / ".hidden.krt", run);
        writeFile(sources[0] / ".sync" / "kept.krt", run);
        writeFile(sources[1] / "notes.txt", run);
    }

    test::TempDir dir_;
    std::mt19937_64 rng_;
    RunGenerator runs_;
    std::vector<std::string> libraryBytes_;
    int made_ = 0;
};

// What the import is to do with the world's files, from their contents alone.
struct Expected {
    int imported = 0;
    int versions = 0;
    int duplicates = 0;
    std::set<std::pair<std::string, FileErrorCode>> unreadable;
};

Expected expectedOf(const World& w) {
    Expected e;
    std::set<std::uint64_t> identities;
    for (const Held& h : w.libraryHeld) identities.insert(h.identity);
    std::set<Held> held = w.libraryHeld;
    int readable = 0;
    for (const Source& s : w.files) {
        if (s.refused) {
            e.unreadable.insert({s.path.string(), *s.refused});
            continue;
        }
        ++readable;
        if (!held.insert(s.held).second) continue;
        if (identities.insert(s.held.identity).second) {
            ++e.imported;
        } else {
            ++e.versions;
        }
    }
    e.duplicates = readable - e.imported - e.versions;
    return e;
}

std::set<std::pair<std::string, FileErrorCode>> unreadableOf(const ImportSummary& s) {
    std::set<std::pair<std::string, FileErrorCode>> found;
    for (const FileError& e : s.unreadable) found.insert({e.path, e.code});
    return found;
}

// Every run of the sources is in the library whole, each run is one row, and nothing else
// was added.
void expectLibraryHoldsTheSources(const World& w, const std::map<std::string, std::string>& before,
                                  const ImportSummary& summary) {
    const std::map<std::string, std::string> after = w.libraryFiles();
    for (const auto& [path, bytes] : before) {
        ASSERT_TRUE(after.count(path)) << path;
        EXPECT_EQ(after.at(path), bytes) << path;
    }
    std::map<Held, std::set<std::string>> sourceBytes;
    std::map<std::uint64_t, std::vector<const Source*>> byIdentity;
    for (const Source& s : w.files) {
        if (s.refused) continue;
        sourceBytes[s.held].insert(s.bytes);
        byIdentity[s.held.identity].push_back(&s);
    }
    std::map<Held, int> inLibrary;
    std::map<std::uint64_t, std::set<std::string>> addedOf;
    int added = 0;
    for (const auto& [path, bytes] : after) {
        const std::optional<Held> held = heldIn(bytes);
        ASSERT_TRUE(held) << path;
        ++inLibrary[*held];
        if (before.count(path)) continue;
        ++added;
        addedOf[held->identity].insert(path);
        // Nothing invented: each new file is a source's bytes.
        ASSERT_TRUE(sourceBytes.count(*held)) << path;
        EXPECT_TRUE(sourceBytes.at(*held).count(bytes)) << path;
        const std::optional<NameInfo> name = parseLibraryName(path);
        ASSERT_TRUE(name) << path;
        EXPECT_EQ(name->tag, kTag) << path;
        EXPECT_EQ(name->carId, readDataFileBytes(bytes, path).content->data.carId) << path;
    }
    EXPECT_EQ(added, summary.imported + summary.versions);
    for (const auto& [held, bytes] : sourceBytes) {
        EXPECT_EQ(inLibrary[held], 1) << "each run and memo once";
    }
    int guessed = 0;
    for (const auto& [identity, paths] : addedOf) {
        std::set<std::pair<LocalTime, bool>> times;
        for (const std::string& path : paths) {
            const NameInfo name = *parseLibraryName(path);
            times.insert({name.downloaded, name.guessed});
        }
        ASSERT_EQ(times.size(), 1u) << "one run's files share its time";
        const auto [when, wasGuessed] = *times.begin();
        // A version of a run the library held is named after it.
        if (const auto kept = w.libraryRuns.find(identity); kept != w.libraryRuns.end()) {
            EXPECT_EQ(when, kept->second);
            EXPECT_FALSE(wasGuessed);
            continue;
        }
        guessed += wasGuessed;
        bool fromASource = false;
        for (const Source* s : byIdentity.at(identity)) {
            fromASource = fromASource || (wasGuessed ? !s->named && s->modified == when
                                                     : s->named && *s->named == when);
        }
        EXPECT_TRUE(fromASource) << "the time of one of the run's sources";
    }
    EXPECT_EQ(guessed, summary.guessedDates);

    // A copy of a source whose run and memo no other source has, with corrections beside it,
    // has them beside it too.
    for (const Source& s : w.files) {
        if (!s.corrections || sourceBytes.at(s.held).size() != 1) continue;
        int copies = 0;
        for (const Source& other : w.files) copies += !other.refused && other.held == s.held;
        if (copies != 1) continue;
        for (const auto& [path, bytes] : after) {
            if (bytes != s.bytes) continue;
            EXPECT_EQ(readBytes(correctionFilePath((w.library / path).string())),
                      readBytes(correctionFilePath(s.path.string())))
                << path;
        }
    }

    // The listing: one row per run, its other files as versions.
    const LibraryListing listing = scanLibrary(w.library.string());
    ASSERT_TRUE(listing.ok);
    std::map<std::uint64_t, int> rows;
    std::map<std::uint64_t, int> files;
    for (const auto& [held, count] : inLibrary) files[held.identity] += count;
    for (const LibraryEntry& e : listing.entries) {
        ASSERT_TRUE(e.readable()) << e.path;
        ++rows[e.identity];
        EXPECT_EQ(e.files(), files[e.identity]) << e.path;
        EXPECT_EQ(e.timeGuessed, parseLibraryName(e.path) && parseLibraryName(e.path)->guessed);
    }
    for (const auto& [identity, count] : rows) EXPECT_EQ(count, 1);
    EXPECT_EQ(rows.size(), files.size());
}

TEST(RunImport, RandomSourcesImportedTwiceHoldEachRunOnceWholeAndTheSourcesStay) {
    for (std::uint64_t seed : {11u, 12u, 13u}) {
        SCOPED_TRACE(seed);
        const World w(seed);
        const std::map<std::string, std::string> sources = w.sourceState();
        const std::map<std::string, std::string> before = w.libraryFiles();
        const Expected expected = expectedOf(w);
        int calls = 0;
        int lastDone = -1;
        const ImportSummary first = importRuns(
            w.library.string(), w.sourceFolders(), kTag, nullptr, [&](int done, int total) {
                ++calls;
                EXPECT_GE(done, lastDone);
                EXPECT_EQ(total, static_cast<int>(w.files.size()));
                lastDone = done;
            });
        ASSERT_TRUE(first) << first.error;
        EXPECT_FALSE(first.cancelled);
        EXPECT_EQ(first.filesFound, static_cast<int>(w.files.size()));
        EXPECT_EQ(first.filesDone, first.filesFound);
        EXPECT_EQ(lastDone, first.filesFound);
        EXPECT_GT(calls, 0);
        EXPECT_EQ(first.imported, expected.imported);
        EXPECT_EQ(first.versions, expected.versions);
        EXPECT_EQ(first.duplicates, expected.duplicates);
        EXPECT_EQ(unreadableOf(first), expected.unreadable);
        EXPECT_EQ(first.imported + first.versions + first.duplicates +
                      static_cast<int>(first.unreadable.size()),
                  first.filesFound);
        EXPECT_TRUE(first.correctionsNotCopied.empty());
        expectLibraryHoldsTheSources(w, before, first);

        const std::map<std::string, std::string> once = w.libraryFiles();
        const ImportSummary second = importRuns(w.library.string(), w.sourceFolders(), kTag);
        ASSERT_TRUE(second) << second.error;
        EXPECT_EQ(second.imported, 0);
        EXPECT_EQ(second.versions, 0);
        EXPECT_EQ(second.guessedDates, 0);
        EXPECT_EQ(second.duplicates, expected.imported + expected.versions + expected.duplicates);
        EXPECT_EQ(unreadableOf(second), expected.unreadable);
        EXPECT_EQ(w.libraryFiles(), once);
        EXPECT_EQ(w.sourceState(), sources);

        // The second import added nothing: undoing takes back the first, exactly.
        std::set<std::string> added;
        for (const auto& [path, bytes] : once) {
            if (before.count(path)) continue;
            added.insert(path);
            if (fs::exists(correctionFilePath((w.library / path).string())))
                added.insert(correctionFilePath(path));
        }
        const ImportUndone undone = undoLastImport(w.library.string(), kTag);
        ASSERT_TRUE(undone) << undone.error;
        EXPECT_TRUE(undone.missing.empty());
        EXPECT_TRUE(undone.failed.empty());
        EXPECT_EQ(std::set<std::string>(undone.moved.begin(), undone.moved.end()), added);
        EXPECT_EQ(w.libraryFiles(), before);
        for (const std::string& path : added) EXPECT_FALSE(fs::exists(w.library / path)) << path;
        EXPECT_FALSE(undoLastImport(w.library.string(), kTag).recorded);
        EXPECT_EQ(w.sourceState(), sources);
    }
}

// Stopped half way, an import keeps what it copied and records it; the next import copies the
// rest, and undoing that one leaves the first's.
TEST(RunImport, CancelledKeepsWhatWasImportedAndTheNextGoesOn) {
    const World w(21);
    const std::map<std::string, std::string> before = w.libraryFiles();
    std::atomic<bool> cancel = false;
    const int stopAt = static_cast<int>(w.files.size()) / 2;
    const ImportSummary part =
        importRuns(w.library.string(), w.sourceFolders(), kTag, &cancel, [&](int done, int) {
            if (done == stopAt) cancel = true;
        });
    ASSERT_TRUE(part) << part.error;
    EXPECT_TRUE(part.cancelled);
    EXPECT_EQ(part.filesDone, stopAt);
    EXPECT_EQ(part.filesFound, static_cast<int>(w.files.size()));
    EXPECT_EQ(
        part.imported + part.versions + part.duplicates + static_cast<int>(part.unreadable.size()),
        stopAt);
    const std::map<std::string, std::string> afterPart = w.libraryFiles();
    EXPECT_EQ(afterPart.size(),
              before.size() + static_cast<std::size_t>(part.imported + part.versions));

    const ImportSummary rest = importRuns(w.library.string(), w.sourceFolders(), kTag);
    ASSERT_TRUE(rest) << rest.error;
    const Expected expected = expectedOf(w);
    EXPECT_EQ(part.imported + rest.imported, expected.imported);
    EXPECT_EQ(part.versions + rest.versions, expected.versions);
    ImportSummary whole = rest;
    whole.imported += part.imported;
    whole.versions += part.versions;
    whole.guessedDates += part.guessedDates;
    expectLibraryHoldsTheSources(w, before, whole);

    const ImportUndone undone = undoLastImport(w.library.string(), kTag);
    ASSERT_TRUE(undone) << undone.error;
    std::map<std::string, std::string> runsAfterUndo = w.libraryFiles();
    EXPECT_EQ(runsAfterUndo, afterPart);
}

// A folder that cannot be used stops the import before anything is written; a record that is
// missing, changed by hand or naming files gone since is handled without touching anything
// else.
TEST(RunImport, FoldersThatCannotBeUsedAndRecordsToUndo) {
    test::TempDir dir;
    const fs::path source = dir.path() / "source";
    writeFile(
        source / "run_20261210_143512.krt",
        *writeDataFileBytes(RunGenerator(3).run(RunKind::Kart, PressFault::None).data, "m").bytes);
    writeFile(dir.path() / "plain-file", "x");
    const struct {
        std::string library;
        std::vector<std::string> sources;
        FileErrorCode code;
        std::string named;
    } refused[] = {
        {(dir.path() / "lib1").string(),
         {source.string(), (dir.path() / "missing").string()},
         FileErrorCode::CannotReadFolder,
         (dir.path() / "missing").string()},
        {(dir.path() / "lib2").string(),
         {(dir.path() / "plain-file").string()},
         FileErrorCode::CannotReadFolder,
         (dir.path() / "plain-file").string()},
        {(dir.path() / "plain-file" / "lib").string(),
         {source.string()},
         FileErrorCode::CannotMakeFolder,
         (dir.path() / "plain-file" / "lib").string()},
    };
    for (const auto& c : refused) {
        const ImportSummary s = importRuns(c.library, c.sources, kTag);
        EXPECT_EQ(s.error.code, c.code) << c.named;
        EXPECT_EQ(s.error.path, c.named);
        EXPECT_EQ(s.imported, 0);
        EXPECT_FALSE(fs::exists(c.library + "/2026-12-10")) << c.library;
    }

    const std::string library = (dir.path() / "lib").string();
    EXPECT_FALSE(undoLastImport(library, kTag).recorded);
    const ImportSummary s = importRuns(library, {source.string()}, kTag);
    ASSERT_TRUE(s) << s.error;
    ASSERT_EQ(s.imported, 1);
    const std::string record = library + "/" + importRecordName(kTag);
    const std::string recorded = readBytes(record);
    // Another installation's undo does not see this one's import.
    EXPECT_FALSE(undoLastImport(library, "zz22").recorded);

    const fs::path outside = dir.path() / "2026-12-10" / "143512-car07.krt";
    writeFile(outside, "mine");
    const std::vector<std::string> foreignRecords = {
        "korimet-import 1\n../2026-12-10/143512-car07.krt\n",
        "korimet-import 2\n" + recorded.substr(recorded.find('\n') + 1),
        "korimet-import 1\nnotes.txt\n"};
    for (const std::string& text : foreignRecords) {
        writeFile(record, text);
        const ImportUndone foreign = undoLastImport(library, kTag);
        EXPECT_TRUE(foreign.foreignRecord) << text;
        EXPECT_TRUE(foreign.moved.empty()) << text;
        EXPECT_EQ(readBytes(record), text);
    }
    EXPECT_EQ(readBytes(outside), "mine");
    const std::string imported = recorded.substr(recorded.find('\n') + 1);
    ASSERT_TRUE(imported.ends_with(".krt\n")) << recorded;
    EXPECT_TRUE(fs::exists(library + "/" + imported.substr(0, imported.size() - 1)));

    // A name cut short by a kill is left out; a file gone since is skipped and named.
    writeFile(record, recorded + "2026-12-10/143512-car07-k3mx-2.krt\n2026-12-10/1435");
    ImportUndone undone = undoLastImport(library, kTag);
    ASSERT_TRUE(undone) << undone.error;
    EXPECT_EQ(undone.moved, std::vector<std::string>{imported.substr(0, imported.size() - 1)});
    EXPECT_EQ(undone.missing, std::vector<std::string>{"2026-12-10/143512-car07-k3mx-2.krt"});
    EXPECT_FALSE(fs::exists(record));
    EXPECT_FALSE(fs::exists(library + "/" + imported.substr(0, imported.size() - 1)));
    EXPECT_EQ(readBytes(outside), "mine");
}

}  // namespace
}  // namespace korimet
