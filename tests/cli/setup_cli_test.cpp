/*
 * Drives the korimet command line through its setup, cars, runs and effect subcommands against
 * files in a temporary folder, and checks the exit status, standard output, standard error and the
 * bytes left on disk. Fixtures build the inputs first: one saved run, or a library of kept runs
 * with setup notes and car names. Their cli helpers add the arguments every test in the fixture
 * shares and send standard error to a file that stderrText reads back after the call. Most tests
 * walk a table of cases, each starting either from files the loop resets or from whatever the
 * previous step left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "library/run_library.h"
#include "setup/car_names.h"
#include "setup/setup_file.h"
#include "support/files.h"
#include "support/frames.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::readBytes;
using test::runCli;
using test::runWithLaps;
using test::writeBytes;

class SetupCli : public ::testing::Test {
  protected:
    // Keeps the saved run's exact bytes in downloaded so every case can check that setup never
    // rewrites the run itself, and records the path setupFilePath gives as the notes file beside
    // it.
    void SetUp() override {
        run = dir.path() / "run.krt";
        ASSERT_TRUE(saveDataFile(run.string(), runWithLaps({60.0, 61.0}), "memo"));
        downloaded = readBytes(run);
        notes = setupFilePath(run.string());
        errors = dir.path() / "stderr.txt";
    }
    // Standard error goes to a file so r.out holds standard output only; the shell's 2> truncates
    // that file on each call, so stderrText shows the latest call alone.
    test::CliResult cli(const std::string& args) { return runCli(args + " 2>" + quoted(errors)); }
    std::string stderrText() { return readBytes(errors); }

    test::TempDir dir;
    fs::path run;
    fs::path errors;
    // The notes path the tests create, remove and read directly, without going through the CLI.
    std::string notes;
    std::string downloaded;
};

// Each case: the setup file beside the run (nullptr: none), the arguments after the run, the
// exit status, the file afterwards (nullptr: none) and what standard error holds.
TEST_F(SetupCli, ExitStatusesAndWhatItLeavesBeside) {
    struct Case {
        const char* name;
        const char* beside;
        const char* args;
        int status;
        const char* after;
        const char* stderrHolds;
    };
    // kCarried differs from kOne only by its carried line: setting an unchanged value on it exits
    // 0 and drops that line, while the same call on kOne changes nothing and exits 1.
    const char* const kOne = "korimet-setup 1\nmotor = A\ngear = 8:22\n";
    const char* const kCarried = "korimet-setup 1\ncarried\nmotor = A\ngear = 8:22\n";
    // Status 0 means the file was shown or changed, 1 that the call would change nothing, and 2 a
    // bad argument, a later format version or a damaged file; in the 1 and 2 cases the file stays
    // byte for byte as it was.
    const Case cases[] = {
        {"show none", nullptr, "", 0, nullptr, ""},
        {"show", kOne, "", 0, kOne, ""},
        {"set a new one last", kOne, " 'tyres=soft 0.8'", 0,
         "korimet-setup 1\nmotor = A\ngear = 8:22\ntyres = soft 0.8\n", ""},
        {"change in place", kOne, " motor=B", 0, "korimet-setup 1\nmotor = B\ngear = 8:22\n", ""},
        {"a value with =", kOne, " 'url=a=b'", 0,
         "korimet-setup 1\nmotor = A\ngear = 8:22\nurl = a=b\n", ""},
        {"an empty value", nullptr, " weather=", 0, "korimet-setup 1\nweather =\n", ""},
        {"the same value", kOne, " motor=A", 1, kOne, "nothing changed"},
        {"the same value confirms carried", kCarried, " motor=A", 0, kOne, ""},
        {"remove", kOne, " --remove gear", 0, "korimet-setup 1\nmotor = A\n", ""},
        {"remove the last removes the file", "korimet-setup 1\nmotor = A\n", " --remove motor", 0,
         nullptr, ""},
        {"remove a key not there", kOne, " --remove tyres", 1, kOne, "nothing changed"},
        {"remove two, set one", kOne, " --remove gear --remove motor x=1", 0,
         "korimet-setup 1\nx = 1\n", ""},
        {"no key", kOne, " =B", 2, kOne, "'=B'"},
        {"not a pair", kOne, " motor", 2, kOne, "'motor'"},
        {"set and removed", kOne, " motor=B --remove motor", 2, kOne, "'motor'"},
        {"later version shown", "korimet-setup 3\nnew = things\n", "", 2,
         "korimet-setup 3\nnew = things\n", "version 3"},
        {"later version kept", "korimet-setup 3\nnew = things\n", " motor=B", 2,
         "korimet-setup 3\nnew = things\n", "left as it is"},
        {"damaged file kept", "korimet-setup 1\nmotor\n", " --remove motor", 2,
         "korimet-setup 1\nmotor\n", "line 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from no notes file, so the cases do not depend on their order.
        fs::remove(notes);
        if (c.beside) writeBytes(notes, c.beside);
        const test::CliResult r = cli("setup " + quoted(run) + c.args);
        EXPECT_EQ(r.status, c.status) << stderrText();
        if (c.after) {
            EXPECT_EQ(readBytes(notes), c.after);
        } else {
            EXPECT_FALSE(fs::exists(notes));
        }
        // An empty stderrHolds skips the check rather than requiring standard error to be empty.
        if (*c.stderrHolds) {
            EXPECT_NE(stderrText().find(c.stderrHolds), std::string::npos) << stderrText();
        }
        EXPECT_EQ(readBytes(run), downloaded) << "the run's own bytes never change";
    }
}

// Keys stay in the order they were set and may be any UTF-8, and the flag's value keeps its
// leading and trailing spaces.
TEST_F(SetupCli, JsonKeepsTheOrderAndAnyLanguage) {
    ASSERT_EQ(
        cli("setup " + quoted(run) + " 'タイヤ 前=0.8 bar' 'ギア比=8:22' '🏁= both ends '").status,
        0)
        << stderrText();
    const test::CliResult r = cli("setup --json " + quoted(run));
    ASSERT_EQ(r.status, 0) << stderrText();
    // ordered_json keeps the keys in printed order, where plain nlohmann::json would sort them, so
    // the comparison below really checks the CLI's order.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& [key, value] : j["setup"].items()) shown.emplace_back(key, value);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{
                         {"タイヤ 前", "0.8 bar"}, {"ギア比", "8:22"}, {"🏁", " both ends "}}));
    EXPECT_EQ(j["setupCarried"], false);
    // Cross-checks through the library's own loader that the CLI wrote three notes.
    EXPECT_EQ(loadSetupNotes(run.string()).notes.notes.size(), 3u);
}

TEST_F(SetupCli, StandardInputAndOtherFilesAreRefused) {
    // "-" for standard input is refused with status 2, and so is a file that is not a run.
    EXPECT_EQ(cli("setup - motor=B < " + quoted(run)).status, 2);
    const fs::path text = dir.path() / "not-a-run.krt";
    writeBytes(text, "hello");
    EXPECT_EQ(cli("setup " + quoted(text) + " motor=B").status, 2);
    EXPECT_FALSE(fs::exists(setupFilePath(text.string()))) << "no notes beside a non-run";
}

class CarsCli : public ::testing::Test {
  protected:
    test::CliResult cli(const std::string& args) {
        // The temporary folder serves as the library, and the stderr file sits in that same
        // folder.
        return runCli("cars --library " + quoted(dir.path()) + " " + args + " 2>" +
                      quoted(dir.path() / "stderr.txt"));
    }
    std::string stderrText() { return readBytes(dir.path() / "stderr.txt"); }
    test::TempDir dir;
};

TEST_F(CarsCli, NamesAreSetShownAndTakenAway) {
    struct Step {
        const char* args;
        int status;
        const char* file;  // nullptr: none
        const char* out;   // nullptr: not looked at
    };
    // The steps run in order, each on the file the previous one left. An unchanged name exits 1.
    // An empty name keeps "7 =" in the file but drops car 7 from the listing. A car id of 256 or a
    // key that is not a number exits 2 and leaves the file alone.
    const Step steps[] = {
        {"", 0, nullptr, "no car has a name\n"},
        {"--name '7=Kart 7' --name '12=ミニ四駆 (息子)'", 0,
         "korimet-cars 1\n7 = Kart 7\n12 = ミニ四駆 (息子)\n", nullptr},
        {"", 0, nullptr, "7  Kart 7\n12  ミニ四駆 (息子)\n"},
        {"--json", 0, nullptr,
         "[{\"carId\":7,\"name\":\"Kart 7\"},{\"carId\":12,\"name\":\"ミニ四駆 (息子)\"}]\n"},
        {"--name '7=Kart 7'", 1, "korimet-cars 1\n7 = Kart 7\n12 = ミニ四駆 (息子)\n", nullptr},
        {"--name 7=", 0, "korimet-cars 1\n7 =\n12 = ミニ四駆 (息子)\n", nullptr},
        {"", 0, nullptr, "12  ミニ四駆 (息子)\n"},
        {"--name 256=x", 2, "korimet-cars 1\n7 =\n12 = ミニ四駆 (息子)\n", nullptr},
        {"--name x=y", 2, "korimet-cars 1\n7 =\n12 = ミニ四駆 (息子)\n", nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.args);
        const test::CliResult r = cli(s.args);
        EXPECT_EQ(r.status, s.status) << stderrText();
        if (s.out) {
            EXPECT_EQ(r.out, s.out);
        }
        if (s.file) {
            EXPECT_EQ(readBytes(carNamesPath(dir.path().string())), s.file);
        }
    }
}

TEST_F(CarsCli, AConflictCopysNamesAreShownAndKeptByTheNextChange) {
    // The main file and its sync-conflict copy are merged for the listing: the main file's name
    // for car 7 wins over the copy's, car 8 comes from the copy, and standard error names the
    // conflict. The next change then writes the merged set into the main file.
    writeBytes(dir.path() / "cars.korimet", "korimet-cars 1\n7 = Kart 7\n");
    writeBytes(dir.path() / "cars.sync-conflict-20261210-183012-ABCD123.korimet",
               "korimet-cars 1\n7 = Blue\n8 = Eight\n");
    EXPECT_EQ(cli("").out, "7  Kart 7\n8  Eight\n");
    EXPECT_NE(stderrText().find("sync-conflict"), std::string::npos) << stderrText();
    ASSERT_EQ(cli("--name 9=Nine").status, 0) << stderrText();
    EXPECT_EQ(readBytes(carNamesPath(dir.path().string())),
              "korimet-cars 1\n7 = Kart 7\n8 = Eight\n9 = Nine\n");
}

class RunsWithSetup : public ::testing::Test {
  protected:
    // Three runs on one day: a and b for car 7, c for car 8. Only a and b get notes, b's marked
    // carried through the second field, and only car 7 gets a name. The save calls are expected to
    // return false.
    void SetUp() override {
        const std::string lib = dir.path().string();
        const KeptRun a =
            keepRun(lib, runWithLaps({60.0}, kNoTargetTime, 0, 7), {2026, 12, 10, 9, 0, 0});
        const KeptRun b =
            keepRun(lib, runWithLaps({61.0}, kNoTargetTime, 0, 7), {2026, 12, 10, 10, 0, 0});
        const KeptRun c =
            keepRun(lib, runWithLaps({62.0}, kNoTargetTime, 0, 8), {2026, 12, 10, 11, 0, 0});
        ASSERT_TRUE(a && b && c);
        ASSERT_FALSE(saveSetupNotes(a.path, {{{"motor", "A"}, {"タイヤ", "soft"}}, false}));
        ASSERT_FALSE(saveSetupNotes(b.path, {{{"motor", "B"}, {"gear", "8:22"}}, true}));
        ASSERT_FALSE(saveCarNames(lib, CarNames{{{7, "Kart 7"}}}));
    }
    test::CliResult cli(const std::string& args) {
        return runCli("runs --library " + quoted(dir.path()) + " " + args);
    }
    test::TempDir dir;
};

TEST_F(RunsWithSetup, JsonGivesTheNotesTheirCarriedMarkAndTheCarName) {
    const test::CliResult r = cli("--json");
    ASSERT_EQ(r.status, 0);
    // The assertions below take runs[0], [1] and [2] to be a, b and c, kept at 9:00, 10:00 and
    // 11:00.
    const nlohmann::ordered_json runs = nlohmann::ordered_json::parse(r.out);
    ASSERT_EQ(runs.size(), 3u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : runs[0]["setup"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"motor", "タイヤ"}));
    EXPECT_EQ(runs[0]["setupCarried"], false);
    EXPECT_EQ(runs[1]["setup"]["motor"], "B");
    EXPECT_EQ(runs[1]["setupCarried"], true);
    EXPECT_EQ(runs[2]["setup"], nlohmann::ordered_json::object());
    EXPECT_EQ(runs[0]["carName"], "Kart 7");
    EXPECT_TRUE(runs[2]["carName"].is_null());
}

TEST_F(RunsWithSetup, TheSetupFilterKeepsTheRunsWithEveryNoteGiven) {
    struct Case {
        const char* args;
        // Each run has a single lap, 60, 61 or 62 s, so its best lap truncated to seconds tells
        // which runs passed the filter.
        std::vector<int> laps;  // the first lap of each run listed, in seconds
    };
    const Case cases[] = {
        {"--setup motor=A", {60}},
        {"--setup motor=B", {61}},
        {"--setup motor=C", {}},
        {"--setup motor=B --setup gear=8:22", {61}},
        {"--setup motor=A --setup gear=8:22", {}},
        {"--setup 'タイヤ=soft'", {60}},
        {"--setup gear=", {}},
    };
    for (const Case& c : cases) {
        const test::CliResult r = cli(std::string("--json ") + c.args);
        ASSERT_EQ(r.status, 0) << c.args;
        std::vector<int> laps;
        for (const auto& run : nlohmann::json::parse(r.out))
            laps.push_back(static_cast<int>(run["best"].get<double>()));
        EXPECT_EQ(laps, c.laps) << c.args;
    }
    EXPECT_EQ(cli("--setup motor").status, 2);
}

TEST_F(RunsWithSetup, CsvAddsTheCarNameAndAColumnPerKeyAfterTheOthers) {
    const test::CliResult r = cli("--csv");
    ASSERT_EQ(r.status, 0);
    // After errorCode come carName and then one setup: column per key found across the listed
    // runs, in sorted order; a run without that key leaves its cell empty.
    const std::string header = r.out.substr(0, r.out.find('\n'));
    EXPECT_TRUE(header.ends_with(",errorCode,carName,setup:gear,setup:motor,setup:タイヤ"))
        << header;
    std::vector<std::string> lines;
    // The output ends in '\n', so the loop stops at the end without adding an empty line, which
    // gives the header plus three runs.
    for (std::size_t from = 0; from < r.out.size();) {
        const std::size_t end = r.out.find('\n', from);
        lines.push_back(r.out.substr(from, end - from));
        from = end + 1;
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1].ends_with(",Kart 7,,A,soft")) << lines[1];
    EXPECT_TRUE(lines[2].ends_with(",Kart 7,8:22,B,")) << lines[2];
    EXPECT_TRUE(lines[3].ends_with(",,,,")) << lines[3];
    // The keys of the runs listed only.
    const std::string one = cli("--csv --car 8").out;
    EXPECT_TRUE(one.substr(0, one.find('\n')).ends_with(",errorCode,carName")) << one;
}

// Two motors on two days, B a clear half second faster, a third never run on a day of A's; a
// run with a bad date range and a key no run has.
TEST(EffectCli, ComparesTheValuesOfANoteWithinTheirDays) {
    test::TempDir dir;
    const std::string library = (dir.path() / "runs").string();
    // Builds an 8-lap run for car 7 at 9:minute on the given day, each lap 0 to 0.2 s above pace:
    // for minute 0, lap 0 adds 0 and lap 1 adds 0.05 × (7 % 5) = 0.1.
    const auto keep = [&](int day, int minute, double pace, const char* motor) {
        LapData d = runWithLaps({}, kNoTargetTime, 0, 7);
        d.lapCount = 8;
        for (int lap = 0; lap < d.lapCount; ++lap)
            d.laps[static_cast<std::size_t>(lap)] = pace + 0.05 * ((lap * 7 + minute) % 5);
        const KeptRun kept = keepRun(library, d, {2026, 12, day, 9, minute, 0});
        ASSERT_TRUE(kept) << kept.error;
        ASSERT_FALSE(saveSetupNotes(kept.path, {{{"motor", motor}}, false}));
    };
    // Each day holds six runs alternating A (even i) and B (odd i, 0.5 s faster), plus a 0.02 s
    // drift per run, so B trails A's day pace by about 0.5 s; C runs alone on day 12.
    for (int day = 10; day <= 11; ++day) {
        for (int i = 0; i < 6; ++i)
            keep(day, i, 60.0 + (i % 2 ? -0.5 : 0.0) + 0.02 * i, i % 2 ? "B" : "A");
    }
    keep(12, 0, 59.0, "C");
    const std::string lib = " --library " + test::quoted(library);
    const test::CliResult r = runCli("effect motor --json" + lib);
    ASSERT_EQ(r.status, 0);
    const auto values = nlohmann::json::parse(r.out);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values[0]["value"], "A");  // six runs each: the first by name
    EXPECT_EQ(values[0]["verdict"], "reference");
    EXPECT_EQ(values[1]["value"], "B");
    EXPECT_EQ(values[1]["verdict"], "likely");
    EXPECT_LT(values[1]["high"].get<double>(), 0.0);
    EXPECT_NEAR(values[1]["difference"].get<double>(), -0.5, 0.1);
    EXPECT_EQ(values[2]["value"], "C");
    EXPECT_EQ(values[2]["verdict"], "not-same-day");
    EXPECT_TRUE(values[2]["difference"].is_null());

    struct Case {
        std::string args;
        int status;
        std::size_t values;  // in the JSON, where it is printed
    };
    // --to 2026-12-10 leaves A and B, and --from 2026-12-12 leaves only C. Car 8 has no runs and
    // the key tyres no notes, and both exit 1 with an empty array. An impossible month or a
    // missing key exits 2, whose output is not parsed.
    const Case cases[] = {
        {"effect motor --json --to 2026-12-10" + lib, 0, 2},
        {"effect motor --json --from 2026-12-12" + lib, 0, 1},
        {"effect motor --json --car 8" + lib, 1, 0},
        {"effect tyres --json" + lib, 1, 0},
        {"effect motor --from 2026-13-01" + lib, 2, 0},
        {"effect" + lib, 2, 0},
    };
    for (const Case& c : cases) {
        const test::CliResult got = runCli(c.args + " 2>/dev/null");
        EXPECT_EQ(got.status, c.status) << c.args;
        if (c.status != 2) {
            EXPECT_EQ(nlohmann::json::parse(got.out).size(), c.values) << c.args;
        }
    }
    // The table in the reader's words.
    const test::CliResult ja = test::runCliIn("ja_JP.UTF-8", "effect motor" + lib);
    ASSERT_EQ(ja.status, 0);
    EXPECT_NE(ja.out.find("差あり"), std::string::npos) << ja.out;
    EXPECT_NE(ja.out.find("基準と同じ日の走行なし"), std::string::npos) << ja.out;
}

}  // namespace
}  // namespace korimet
