/*
 * Checks how setup notes, key and value pairs with a flag marking them carried over, follow a car
 * from run to run. carriedNotes and usedSetupKeys are tried on entries built by noted(), while the
 * SetupInLibrary fixture keeps real runs in a temporary library and reads them back. The path
 * under test starts with keepRun copying a car's latest notes into the new run's setup file. It
 * goes on through the listing and conflict copies, and ends with import copying that file and undo
 * removing it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "library/import/run_import.h"
#include "library/run_library.h"
#include "library/setup_history.h"
#include "setup/setup_file.h"
#include "support/files.h"
#include "support/frames.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::runWithLaps;
using test::writeBytes;

// The default path joins hour and minute without padding, so car 7 at 9:30 gets
// 2026-12-10/930-car7.krt.
LibraryEntry noted(int car, LocalTime when, SetupNotes notes, std::string path = {}) {
    LibraryEntry entry;
    entry.path = path.empty()
                     ? "2026-12-10/" + std::to_string(when.hour) + std::to_string(when.minute) +
                           "-car" + std::to_string(car) + ".krt"
                     : path;
    entry.carId = car;
    entry.downloaded = when;
    entry.timeFromName = true;
    entry.setup = std::move(notes);
    return entry;
}

// The latest earlier readable run of the same car decides. Its notes always come back marked
// carried, even when they were carried already (c). The 13:00 run with no notes is why the next
// day gets nothing.
TEST(CarriedNotes, TheCarsLatestEarlierRunGivesThem) {
    const SetupNotes a{{{"motor", "A"}}, false};
    const SetupNotes b{{{"motor", "B"}, {"gear", "8:22"}}, false};
    const SetupNotes c{{{"motor", "C"}}, true};
    // Its notes are empty like the 13:00 run's, but the LaterVersion error makes them unknown
    // rather than cleared, so the 11:30 case looks past it to b.
    LibraryEntry unreadable = noted(7, {2026, 12, 10, 11, 0, 0}, {});
    unreadable.setupError.code = SetupFileErrorCode::LaterVersion;
    const std::vector<LibraryEntry> runs = {
        noted(7, {2026, 12, 10, 9, 0, 0}, a),
        noted(7, {2026, 12, 10, 10, 0, 0}, b),
        unreadable,
        noted(8, {2026, 12, 10, 10, 30, 0}, a),
        noted(7, {2026, 12, 10, 12, 0, 0}, c),
        noted(7, {2026, 12, 10, 13, 0, 0}, {}),
    };
    struct Case {
        int car;
        LocalTime when;
        SetupNotes expected;
    };
    // The car 8 pair shows the comparison is strict: a run at the very second asked about does not
    // count as earlier, while one second later it does.
    const Case cases[] = {
        {7, {2026, 12, 10, 8, 0, 0}, {}},                 // nothing before it
        {7, {2026, 12, 10, 9, 30, 0}, {a.notes, true}},   //
        {7, {2026, 12, 10, 10, 45, 0}, {b.notes, true}},  // car 8 is another car
        {7, {2026, 12, 10, 11, 30, 0}, {b.notes, true}},  // the unreadable is passed
        {7, {2026, 12, 10, 12, 30, 0}, {c.notes, true}},  // carried twice, still so
        {7, {2026, 12, 11, 9, 0, 0}, {}},                 // the racer took them away
        {8, {2026, 12, 10, 10, 30, 0}, {}},               // not before itself
        {8, {2026, 12, 10, 10, 30, 1}, {a.notes, true}},  //
        {9, {2026, 12, 11, 9, 0, 0}, {}},                 // a car never run
    };
    for (const Case& c : cases) {
        EXPECT_EQ(carriedNotes(c.car, c.when, runs), c.expected)
            << c.car << " " << c.when.hour << ":" << c.when.minute;
    }
    // The order of the listing does not matter.
    std::vector<LibraryEntry> reversed(runs.rbegin(), runs.rend());
    EXPECT_EQ(carriedNotes(7, {2026, 12, 10, 10, 45, 0}, reversed), (SetupNotes{b.notes, true}));
}

// Car 7's newest run has no notes, so the 11:00 run's keys lead in their own order. Then comes
// tyres, used three times, then the keys used once, newest run first. Another car's keys never mix
// in.
TEST(UsedSetupKeys, LatestRunsKeysFirstThenTheMostUsed) {
    const std::vector<LibraryEntry> runs = {
        noted(7, {2026, 12, 9, 9, 0, 0}, {{{"weather", "雨"}, {"tyres", "wet"}}, false}),
        noted(7, {2026, 12, 10, 9, 0, 0}, {{{"tyres", "soft"}, {"rollers", "13mm"}}, false}),
        noted(7, {2026, 12, 10, 10, 0, 0}, {{{"tyres", "hard"}, {"track °C", "31"}}, false}),
        noted(7, {2026, 12, 10, 11, 0, 0}, {{{"motor", "B"}, {"gear", "8:22"}}, false}),
        noted(7, {2026, 12, 10, 12, 0, 0}, {}),
        noted(8, {2026, 12, 10, 12, 0, 0}, {{{"battery", "3"}}, false}),
    };
    EXPECT_EQ(usedSetupKeys(7, runs), (std::vector<std::string>{"motor", "gear", "tyres",
                                                                "track °C", "rollers", "weather"}));
    EXPECT_EQ(usedSetupKeys(8, runs), (std::vector<std::string>{"battery"}));
    EXPECT_TRUE(usedSetupKeys(9, runs).empty());
}

class SetupInLibrary : public ::testing::Test {
  protected:
    // A failed keep or notes copy is recorded as a test failure, but the path is returned all the
    // same.
    std::string keep(const LapData& data, LocalTime when) {
        const KeptRun kept = keepRun(lib(), data, when);
        EXPECT_TRUE(kept) << kept.error;
        EXPECT_FALSE(kept.notesError);
        return kept.path;
    }
    std::string lib() const { return dir.path().string(); }
    test::TempDir dir;
};

// Car 7's first run has nothing to start from, so no setup file is written. Car 8's run in between
// gets none of car 7's notes, and car 7's next run gets them with the carried flag set.
TEST_F(SetupInLibrary, AKeptRunStartsWithItsCarsPreviousNotesMarkedCarried) {
    const std::string first =
        keep(runWithLaps({60.0, 61.0}, kNoTargetTime, 0, 7), {2026, 12, 10, 9, 0, 0});
    EXPECT_FALSE(fs::exists(setupFilePath(first))) << "nothing to carry";
    const SetupNotes notes{{{"モーター", "B"}, {"gear", "8:22"}}, false};
    ASSERT_FALSE(saveSetupNotes(first, notes));
    // Another car's run in between carries nothing from car 7.
    const std::string other =
        keep(runWithLaps({50.0}, kNoTargetTime, 0, 8), {2026, 12, 10, 9, 30, 0});
    EXPECT_FALSE(fs::exists(setupFilePath(other)));

    const KeptRun second =
        keepRun(lib(), runWithLaps({59.0, 60.0}, kNoTargetTime, 0, 7), {2026, 12, 10, 10, 0, 0});
    ASSERT_TRUE(second);
    EXPECT_TRUE(second.notesCarried);
    EXPECT_EQ(loadSetupNotes(second.path).notes, (SetupNotes{notes.notes, true}));

    // The listing shows them, and a run whose notes cannot be read is listed all the same.
    writeBytes(setupFilePath(other), "korimet-setup 1\nno note here\n");
    // Entries follow download order: 9:00, 9:30, then 10:00.
    const LibraryListing listing = scanLibrary(lib());
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[0].setup, notes);
    EXPECT_TRUE(listing.entries[1].readable());
    EXPECT_EQ(listing.entries[1].setupError.code, SetupFileErrorCode::BadLine);
    EXPECT_EQ(listing.entries[2].setup, (SetupNotes{notes.notes, true}));
    for (const LibraryEntry& e : listing.entries) EXPECT_TRUE(e.path.ends_with(".krt")) << e.path;
}

// Saving notes changes the stamp while its run part stays equal, so a watcher can tell edited
// notes from changed run data.
TEST_F(SetupInLibrary, TheRunStampSeesTheNotesChange) {
    const std::string run = keep(runWithLaps({60.0}), {2026, 12, 10, 9, 0, 0});
    const std::string relative = fs::path(run).lexically_relative(lib()).string();
    const RunStamp before = runStampOf(lib(), relative);
    ASSERT_FALSE(saveSetupNotes(run, {{{"motor", "B"}}, false}));
    EXPECT_NE(runStampOf(lib(), relative), before);
    EXPECT_EQ(runStampOf(lib(), relative).run, before.run);
}

// A synchronising tool's copy of a run has no notes of its own: it shows its original's. A
// copy of the notes file, when the file of the name went, still gives the notes.
TEST_F(SetupInLibrary, ConflictCopiesKeepTheNotes) {
    const std::string run = keep(runWithLaps({60.0, 61.0}), {2026, 12, 10, 9, 0, 0});
    const SetupNotes notes{{{"motor", "B"}}, false};
    ASSERT_FALSE(saveSetupNotes(run, notes));
    const fs::path day = fs::path(run).parent_path();
    const std::string stem = fs::path(run).stem().string();
    // Another memo, so that the copy is a version of the run rather than a duplicate.
    fs::copy_file(run, day / (stem + ".sync-conflict-20261210-183012-ABCD123.krt"));
    // No setup file carries the copy's name, so the copy shows its original's notes. setupFrom
    // names the file they came from, relative to the day folder.
    LibraryEntry copy = readLibraryEntry(
        lib(), fs::path(day / (stem + ".sync-conflict-20261210-183012-ABCD123.krt"))
                   .lexically_relative(lib())
                   .string());
    EXPECT_EQ(copy.setup, notes);
    EXPECT_EQ(copy.setupFrom, stem + ".krt.setup");

    // With the notes file renamed to a conflict name, the listing still finds the notes, counts
    // that file as one conflict and names it in setupFrom.
    fs::rename(setupFilePath(run),
               day / (stem + ".krt.sync-conflict-20261210-183012-ABCD123.setup"));
    const LibraryListing listing = scanLibrary(lib());
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(listing.entries[0].setup, notes);
    EXPECT_EQ(listing.entries[0].setupConflicts, 1);
    EXPECT_EQ(listing.entries[0].setupFrom,
              stem + ".krt.sync-conflict-20261210-183012-ABCD123.setup");
}

// The notes file travels byte for byte and the source keeps its own. Undo under the same tag
// removes the copied run and its notes together.
TEST_F(SetupInLibrary, ImportBringsTheNotesAndUndoTakesThemBack) {
    test::TempDir source;
    const fs::path run = source.path() / "2026-12-08" / "101500-car07.krt";
    fs::create_directories(run.parent_path());
    // keep only supplies a valid run file; removing it leaves the imported copy as the listing's
    // single entry.
    const std::string kept = keep(runWithLaps({60.0, 62.0}), {2026, 12, 10, 9, 0, 0});
    fs::copy_file(kept, run);
    fs::remove(kept);
    const std::string bytes = "korimet-setup 1\nタイヤ = soft\n";
    writeBytes(setupFilePath(run.string()), bytes);
    const ImportSummary summary = importRuns(lib(), {source.path().string()}, "k3mx");
    ASSERT_TRUE(summary) << summary.error;
    EXPECT_EQ(summary.imported, 1);
    EXPECT_TRUE(summary.correctionsNotCopied.empty());
    const LibraryListing listing = scanLibrary(lib());
    ASSERT_EQ(listing.entries.size(), 1u);
    const std::string copied = (fs::path(lib()) / listing.entries[0].path).string();
    EXPECT_EQ(readBytes(setupFilePath(copied)), bytes);
    EXPECT_EQ(readBytes(setupFilePath(run.string())), bytes) << "the source stays";

    ASSERT_TRUE(undoLastImport(lib(), "k3mx"));
    EXPECT_FALSE(fs::exists(copied));
    EXPECT_FALSE(fs::exists(setupFilePath(copied)));
}

}  // namespace
}  // namespace korimet
