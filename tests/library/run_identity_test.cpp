#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "corrections/correction_file.h"
#include "corrections/lap_corrections.h"
#include "files/data_file.h"
#include "library/run_library.h"
#include "library/run_names.h"
#include "support/frames.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;

LapData runOf(std::initializer_list<double> laps, std::uint8_t car = 7) {
    return test::runWithLaps(laps, kNoTargetTime, 0, car);
}

void writeRun(const fs::path& path, const LapData& data, const std::string& memo = {}) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << *writeDataFileBytes(data, memo).bytes;
}

void writeText(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file's modification time set to a given local time, as a synchronising tool leaves it.
void touchAt(const fs::path& path, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 10;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    const utimbuf times{std::mktime(&tm), std::mktime(&tm)};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
}

TEST(RunNames, EveryKindOfNameTellsDateCarTagAndCopy) {
    struct Case {
        const char* path;
        bool parses;
        int car;
        const char* tag;
        bool guessed;
        bool copy;
    };
    const Case cases[] = {
        {"2026-12-10/143512-car07.krt", true, 7, "", false, false},
        {"2026-12-10/143512-car07-2.krt", true, 7, "", false, false},
        {"2026-12-10/143512-car07-k3mx.krt", true, 7, "k3mx", false, false},
        {"2026-12-10/143512-car07-k3mx-12.krt", true, 7, "k3mx", false, false},
        {"2026-12-10/143512-car07-k3mx-guess.krt", true, 7, "k3mx", true, false},
        {"2026-12-10/143512-car07-k3mx-guess-2.krt", true, 7, "k3mx", true, false},
        {"2026-12-10/143512-car07.sync-conflict-20261210-183012-ABCD7Q2.krt", true, 7, "", false,
         true},
        {"2026-12-10/143512-car07-k3mx.sync-conflict-20261210-183012-ABCD7Q2.krt", true, 7, "k3mx",
         false, true},
        {"2026-12-10/143512-car07 (conflicted copy 2026-12-10).krt", true, 7, "", false, true},
        {"2026-12-10/143512-car07 (Ann's conflicted copy 2026-12-10).krt", true, 7, "", false,
         true},
        {"2026-12-10/143512-car07 (conflicted copy 2026-12-10 183012).krt", true, 7, "", false,
         true},
        // Not a tag: too short, too long, a digit first, an upper-case letter.
        {"2026-12-10/143512-car07-k3m.krt", false, 0, "", false, false},
        {"2026-12-10/143512-car07-k3mxq.krt", false, 0, "", false, false},
        {"2026-12-10/143512-car07-3kmx.krt", false, 0, "", false, false},
        {"2026-12-10/143512-car07-K3mx.krt", false, 0, "", false, false},
        // Out of order or twice.
        {"2026-12-10/143512-car07-2-k3mx.krt", false, 0, "", false, false},
        {"2026-12-10/143512-car07-guess-k3mx.krt", false, 0, "", false, false},
        {"2026-12-10/143512-car07-k3mx-abcd.krt", false, 0, "", false, false},
        // A copy whose device part is missing is no copy.
        {"2026-12-10/143512-car07.sync-conflict-20261210-183012.krt", false, 0, "", false, false},
    };
    for (const Case& c : cases) {
        const auto info = parseLibraryName(c.path);
        ASSERT_EQ(info.has_value(), c.parses) << c.path;
        if (!info) continue;
        EXPECT_EQ(isoText(info->downloaded), "2026-12-10T14:35:12") << c.path;
        EXPECT_EQ(info->carId, c.car) << c.path;
        EXPECT_EQ(info->tag, c.tag) << c.path;
        EXPECT_EQ(info->guessed, c.guessed) << c.path;
        EXPECT_EQ(info->conflictCopy, c.copy) << c.path;
    }
}

TEST(RunNames, ConflictCopiesOfRunsAndCorrectionsNameTheirOriginal) {
    const std::pair<const char*, const char*> cases[] = {
        {"d/143512-car07.sync-conflict-20261210-183012-ABCD7Q2.krt", "d/143512-car07.krt"},
        {"d/143512-car07.krt.sync-conflict-20261210-183012-ABCD7Q2.corrections",
         "d/143512-car07.krt.corrections"},
        {"143512-car07 (conflicted copy 2026-12-10).krt", "143512-car07.krt"},
        {"d/143512-car07.krt (Ann's conflicted copy 2026-12-10).corrections",
         "d/143512-car07.krt.corrections"},
    };
    for (const auto& [copy, original] : cases) EXPECT_EQ(conflictOriginal(copy), original) << copy;
    for (const char* other : {"d/143512-car07.krt", "d/sync-conflict.krt", "d/a (copy).krt"})
        EXPECT_FALSE(conflictOriginal(other)) << other;
}

TEST(RunNames, MachineTagsAreValidAndNeverAnAttempt) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 1000; ++i) {
        const std::string tag = machineTagFrom(random());
        ASSERT_TRUE(validMachineTag(tag)) << tag;
        const auto name = libraryNameCandidates({2026, 12, 10, 14, 35, 12}, 7, tag)(3);
        const auto info = parseLibraryName(name);
        ASSERT_TRUE(info) << name;
        EXPECT_EQ(info->tag, tag);
    }
}

TEST(RunNames, DatesInOtherProgramsNames) {
    const std::pair<const char*, const char*> found[] = {
        {"20261210_143512.krt", "2026-12-10T14:35:12"},
        {"run 2026-12-10 14.35.12 car7.krt", "2026-12-10T14:35:12"},
        {"2026-12-10T14:35:12.krt", "2026-12-10T14:35:12"},
        {"kart_2026-12-10_14-35-12.krt", "2026-12-10T14:35:12"},
        {"20261210143512.krt", "2026-12-10T14:35:12"},
        {"car07-20240229-090000.krt", "2024-02-29T09:00:00"},
    };
    for (const auto& [name, iso] : found) {
        const auto t = dateTimeInName(name);
        ASSERT_TRUE(t) << name;
        EXPECT_EQ(isoText({t->year, t->month, t->day, t->hour, t->minute, t->second}), iso) << name;
    }
    for (const char* none : {"run-001.krt", "2026-12-10.krt", "20230229_100000.krt",
                             "20261310_143512.krt", "20261210_246000.krt", "120261210_143512.krt"})
        EXPECT_FALSE(dateTimeInName(none)) << none;
}

TEST(RunIdentity, TheRecordAndLapsAsDownloadedNothingElse) {
    const LapData base = runOf({61.23, 60.98, 61.5});
    LapData otherCar = base;
    otherCar.carId = 8;
    LapData otherLap = base;
    otherLap.laps[1] = 60.99;
    LapData otherTarget = base;
    otherTarget.targetTime = 61.0;
    LapData slotPastCount = base;
    slotPastCount.laps[10] = 99.0;  // carried, not counted
    EXPECT_NE(runIdentity(base), runIdentity(otherCar));
    EXPECT_NE(runIdentity(base), runIdentity(otherLap));
    EXPECT_NE(runIdentity(base), runIdentity(otherTarget));
    EXPECT_EQ(runIdentity(base), runIdentity(slotPastCount));
}

class SharedLibrary : public ::testing::Test {
  protected:
    test::TempDir dir;
    fs::path root = dir.path();
    std::string library = root.string();
};

// Both laptops wrote one name; a memo was saved on both; an import brought a version; the
// tools' temporary files lie about. Each run is one row, dated by its name.
TEST_F(SharedLibrary, OneRowPerRunWithItsVersions) {
    const LapData a = runOf({61.2, 60.9, 61.4});
    const LapData b = runOf({58.1, 58.4});
    const LapData c = runOf({55.0, 55.5}, 3);
    const fs::path day = root / "2026-12-10";
    writeRun(day / "143512-car07.krt", a, "laptop A");
    // The other laptop's download of the same second, kept by the tool as a copy.
    const fs::path collided = day / "143512-car07.sync-conflict-20261210-183012-ABCD7Q2.krt";
    writeRun(collided, b, "laptop B");
    touchAt(collided, 18, 30);
    // The same run with the memo saved on the other laptop at once.
    const fs::path memoCopy = day / "143512-car07 (conflicted copy 2026-12-10).krt";
    writeRun(memoCopy, a, "laptop A, tyres changed");
    touchAt(memoCopy, 18, 31);
    // A download under each laptop's tag, and the same run copied in by hand: one run.
    writeRun(day / "150000-car03-k3mx.krt", c);
    writeRun(root / "from-old-laptop" / "c.krt", c);
    // Half-written and temporary files of the tools and of Korimet.
    writeText(day / ".syncthing.143512-car07.krt.tmp", "partial");
    writeText(day / "~syncthing~143512-car07.krt.tmp", "partial");
    writeText(day / ".korimet-143512-car07.krt.tmp", "partial");

    const LibraryListing listing = scanLibrary(library);
    ASSERT_TRUE(listing.ok);
    ASSERT_EQ(listing.entries.size(), 3u);
    const LibraryEntry& first = listing.entries[0];
    EXPECT_EQ(first.path, "2026-12-10/143512-car07.krt");
    EXPECT_EQ(first.versions,
              std::vector<std::string>{"2026-12-10/143512-car07 (conflicted copy 2026-12-10).krt"});
    EXPECT_TRUE(first.memosDiffer);
    EXPECT_FALSE(first.dateGuessed());
    const LibraryEntry& second = listing.entries[1];
    EXPECT_EQ(second.path, collided.lexically_relative(root).string());
    EXPECT_TRUE(second.conflictCopy);
    EXPECT_EQ(isoText(second.downloaded), "2026-12-10T14:35:12");  // not 18:30
    EXPECT_TRUE(second.versions.empty());
    const LibraryEntry& third = listing.entries[2];
    EXPECT_EQ(third.path, "2026-12-10/150000-car03-k3mx.krt");
    EXPECT_EQ(third.versions, std::vector<std::string>{"from-old-laptop/c.krt"});
    EXPECT_FALSE(third.memosDiffer);

    // The walk for programs gives the same rows, the row's own memo whole.
    std::vector<std::string> walked;
    FileError error;
    ASSERT_TRUE(
        forEachLibraryRun(library, {}, error, [&](const LibraryEntry& e, const std::string& memo) {
            walked.push_back(e.path + "|" + memo);
        }));
    EXPECT_EQ(walked,
              (std::vector<std::string>{"2026-12-10/143512-car07.krt|laptop A",
                                        collided.lexically_relative(root).string() + "|laptop B",
                                        "2026-12-10/150000-car03-k3mx.krt|"}));
}

// After a collision the corrections stayed with the name while the laps they were made for
// went to the copy; and both laptops corrected one run at once.
TEST_F(SharedLibrary, CorrectionsFindTheirRunAmongANamesCopies) {
    const LapData pressed = runOf({61.2, 1.1, 60.0, 61.0});  // a double press in lap 2
    const LapData other = runOf({58.1, 58.4, 58.0});
    const fs::path day = root / "2026-12-10";
    const fs::path original = day / "143512-car07.krt";
    const fs::path copy = day / "143512-car07.sync-conflict-20261210-183012-ABCD7Q2.krt";
    writeRun(original, other);
    writeRun(copy, pressed);
    RunCorrections fix(pressed);
    ASSERT_EQ(fix.apply({CorrectionKind::MergeIntoNext, 1}), CorrectionRefusal::None);
    ASSERT_FALSE(saveCorrections(original.string(), fix));  // by the name, as it was written

    LibraryEntry made = readLibraryEntry(library, copy.lexically_relative(root).string());
    EXPECT_FALSE(made.correctionError);
    EXPECT_EQ(made.correctionSteps, 1);
    EXPECT_EQ(made.content->data.lapCount, 3);
    EXPECT_EQ(made.correctionsFrom, "143512-car07.krt.corrections");
    LibraryEntry named = readLibraryEntry(library, "2026-12-10/143512-car07.krt");
    EXPECT_FALSE(named.correctionError);  // the file is the copy's, not a broken one
    EXPECT_EQ(named.correctionSteps, 0);
    // Opening either file anywhere (the window, every verb) reads them alike, without a listing.
    const CorrectedRunRead opened = loadCorrections(copy.string(), pressed);
    EXPECT_FALSE(opened.error);
    EXPECT_EQ(opened.foundAt, "143512-car07.krt.corrections");
    EXPECT_EQ(opened.corrections.steps().size(), 1u);
    const CorrectedRunRead openedOriginal = loadCorrections(original.string(), other);
    EXPECT_FALSE(openedOriginal.error);
    EXPECT_FALSE(openedOriginal.fileFound);

    // Corrections saved on both laptops: one file and the tool's copy of it, said on the run.
    writeRun(original, pressed);
    fs::remove(copy);
    ASSERT_FALSE(saveCorrections(original.string(), fix));
    fs::copy_file(correctionFilePath(original.string()),
                  day / "143512-car07.krt.sync-conflict-20261210-183100-ABCD7Q2.corrections");
    named = readLibraryEntry(library, "2026-12-10/143512-car07.krt");
    EXPECT_EQ(named.correctionConflicts, 1);
    EXPECT_EQ(named.correctionSteps, 1);
}

}  // namespace
}  // namespace korimet
