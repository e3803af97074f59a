/*
 * Tests `korimet-cli runs`, which lists the runs of a library folder as a table or JSON, and
 * `listen`, which keeps received frames in the default library or in the folder from the settings.
 * The fixture builds four entries. A run is saved by hand and its file time is set back to 2000.
 * Two runs are kept through `keepRun` at given local times. A garbage file sits under a dated
 * folder. Each test starts the tool as a separate process and checks its exit status and output.
 * `ScopedEnv` points the XDG and HOME variables at temporary folders, so the default library and
 * the settings the child process reads stay inside the test.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <map>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "commandline/cli_texts.h"
#include "files/data_file.h"
#include "library/run_library.h"
#include "messages/file_messages.h"
#include "support/files.h"
#include "support/frames.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::runCli;
using test::runWithLaps;
using test::writeBytes;

using test::quoted;

using test::readBytes;
using test::runFilesUnder;

// Sets an environment variable for the tool the test starts, and restores it after.
class ScopedEnv {
  public:
    // Remembers the earlier value before overwriting it. This lets the destructor tell a variable
    // to restore from one to remove. The child process started by runCli inherits the changed
    // environment of this test process.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    // Objects in one scope are destroyed in reverse order, so each variable gets back exactly what
    // it held before its own ScopedEnv.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    // Only the pointer is kept, so the name passed in must outlive the object. Every caller here
    // passes a string literal.
    const char* name_;
    // Empty means the variable was unset when the object was made.
    std::optional<std::string> old_;
};

class CliRuns : public ::testing::Test {
  protected:
    // The entries sort by date. race.krt is dated by its file time (2000-01-01), `empty` by
    // 2026-11-01 and `single` by 2026-12-10. The garbage file is dated by its folder name,
    // 2026-12-11. That gives the order the tests below expect.
    void SetUp() override {
        root = dir.path() / "runs";
        // No laps and car 3. It is the only car-3 run, and the one whose best must show as a dash
        // rather than a zero time.
        empty = keep(runWithLaps({}, kNoTargetTime, 0, 3), {2026, 11, 1, 9, 0, 0});
        // One lap of 61.25 with target 60 and car 7. With a single lap, spread and consistency
        // must come out null.
        single = keep(runWithLaps({61.25}, 60.0, 8, 7), {2026, 12, 10, 14, 35, 12});
        fs::create_directories(root / "anna");
        ASSERT_TRUE(saveDataFile((root / "anna" / "race.krt").string(),
                                 runWithLaps({60.0, 62.0, 61.0, 65.0}, kNoTargetTime, 20, 7),
                                 "雨\n二本目"));
        struct utimbuf times {};
        // Saving stamps the current time, so the time is set afterwards. Without this, the undated
        // hand-saved run would not sort first.
        times.actime = times.modtime = 946684800;  // 2000-01-01 00:00 UTC
        ::utime((root / "anna" / "race.krt").c_str(), &times);
        fs::create_directories(root / "2026-12-11");
        // Unreadable content, but its folder and name still give a day and car 07. This lets the
        // day and car filters include it.
        std::ofstream(root / "2026-12-11" / "101010-car07.krt") << "garbage\r\n";
    }
    // Returns the kept file's path relative to root, which is the form the JSON `path` field uses.
    // A failed keep marks the test failed but still returns a path.
    std::string keep(const LapData& d, const LocalTime& when) {
        const KeptRun kept = keepRun(root.string(), d, when);
        EXPECT_TRUE(kept) << kept.error;
        return fs::relative(kept.path, root).string();
    }
    // Appends `extra` to the options and expects exit 0. Parsing throws if the output is not JSON.
    nlohmann::json listJson(const std::string& extra = "") {
        const auto r = runCli("runs --library " + quoted(root) + " --json" + extra);
        EXPECT_EQ(r.status, 0);
        return nlohmann::json::parse(r.out);
    }

    test::TempDir dir;
    fs::path root;
    std::string empty;
    std::string single;
};

TEST_F(CliRuns, JsonListsEveryRunOldestFirstWithNullsBelowTwoLaps) {
    const nlohmann::json all = listJson();
    ASSERT_TRUE(all.is_array());
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]["path"], "anna/race.krt");
    EXPECT_EQ(all[1]["path"], empty);
    EXPECT_EQ(all[2]["path"], single);
    EXPECT_EQ(all[3]["path"], "2026-12-11/101010-car07.krt");

    // The single-lap run carries every key. An unreadable entry carries only path, error and
    // errorCode.
    const std::vector<std::string> expected = {"path",           "downloaded",
                                               "carId",          "lapCount",
                                               "targetTime",     "raceMinutes",
                                               "best",           "worst",
                                               "average",        "median",
                                               "spread",         "consistency",
                                               "memo",           "suspectLaps",
                                               "corrections",    "bestThree",
                                               "bestThreeStart", "paceTrend",
                                               "timeGuessed",    "versions",
                                               "memosDiffer",    "correctionConflicts",
                                               "setup",          "setupCarried",
                                               "carName"};
    EXPECT_EQ(all[2].size(), expected.size());
    for (const std::string& key : expected) EXPECT_TRUE(all[2].contains(key)) << key;

    const auto& hand = all[0];
    EXPECT_EQ(hand["downloaded"],
              isoText(localTimeOf(std::chrono::system_clock::from_time_t(946684800))));
    EXPECT_EQ(hand["carId"], 7);
    EXPECT_TRUE(hand["targetTime"].is_null());  // kNoTargetTime in the file
    EXPECT_EQ(hand["lapCount"], 4);
    EXPECT_EQ(hand["raceMinutes"], 20);
    EXPECT_EQ(hand["best"], 60.0);
    EXPECT_EQ(hand["worst"], 65.0);
    // Average (60+62+61+65)/4 = 62. The median of the sorted 60, 61, 62, 65 is (61+62)/2 = 61.5.
    EXPECT_EQ(hand["average"], 62.0);
    EXPECT_EQ(hand["median"], 61.5);
    const RunStatistics s = runStatistics(runWithLaps({60.0, 62.0, 61.0, 65.0}));
    // Spread and consistency are compared with the library's own statistics rather than
    // hand-worked numbers.
    EXPECT_DOUBLE_EQ(hand["spread"].get<double>(), *s.spread);
    EXPECT_DOUBLE_EQ(hand["consistency"].get<double>(), *s.consistency);
    EXPECT_EQ(hand["memo"], loadDataFile((root / "anna" / "race.krt").string()).content->memo);
    // "雨" takes three bytes in UTF-8, so this checks that the memo starts with its first line.
    EXPECT_EQ(hand["memo"].get<std::string>().substr(0, 3), "雨");

    const auto& none = all[1];
    EXPECT_EQ(none["downloaded"], "2026-11-01T09:00:00");
    EXPECT_EQ(none["lapCount"], 0);
    EXPECT_TRUE(none["targetTime"].is_null());
    EXPECT_TRUE(none["best"].is_null());
    EXPECT_TRUE(none["worst"].is_null());
    EXPECT_TRUE(none["average"].is_null());
    EXPECT_TRUE(none["median"].is_null());
    EXPECT_TRUE(none["spread"].is_null());
    EXPECT_TRUE(none["consistency"].is_null());
    EXPECT_EQ(none["memo"], "");

    const auto& one = all[2];
    EXPECT_EQ(one["downloaded"], "2026-12-10T14:35:12");
    EXPECT_EQ(one["targetTime"], 60.0);
    EXPECT_EQ(one["median"], 61.25);
    EXPECT_TRUE(one["spread"].is_null());
    EXPECT_TRUE(one["consistency"].is_null());

    const auto& broken = all[3];
    EXPECT_EQ(broken.size(), 3u);
    const FileError reason =
        loadDataFile((root / "2026-12-11" / "101010-car07.krt").string()).error;
    // The test runs in the default locale, yet the error text is expected in Japanese.
    EXPECT_EQ(broken["error"], fileMessage(reason, Language::Japanese));  // in every locale
    EXPECT_EQ(broken["errorCode"], std::string(fileErrorCodeName(reason.code)));

    // Keys in the order given, as printed.
    const auto raw = runCli("runs --library " + quoted(root) + " --json").out;
    // The parsed nlohmann::json object keeps its keys sorted, so field order can only be checked
    // in the raw text. Each key is searched for from where the previous one was found, starting at
    // the single-lap run's row.
    std::size_t at = raw.find("\"path\":\"" + single);
    ASSERT_NE(at, std::string::npos);
    for (const std::string& key : expected) {
        const std::size_t next = raw.find("\"" + key + "\":", at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
}

TEST_F(CliRuns, FiltersByCar) {
    const nlohmann::json sevens = listJson(" --car 7");
    // The hand-saved run and the single-lap run are car 7, and the unreadable file is counted by
    // its name. It has no carId, so the loop checks only entries that carry one.
    ASSERT_EQ(sevens.size(), 3u);  // the unreadable file names car 07
    for (const auto& run : sevens) {
        if (run.contains("carId")) {
            EXPECT_EQ(run["carId"], 7);
        }
    }
    EXPECT_EQ(listJson(" --car 3").size(), 1u);
    EXPECT_TRUE(listJson(" --car 42").empty());
}

// Days from and to, both included, by the date a run's name or file gives; a folder that could
// not be listed would stay, as with --car.
TEST_F(CliRuns, FiltersByDay) {
    // Collects the listed paths in output order, so each case checks both which runs pass and
    // their order.
    const auto paths = [&](const std::string& extra) {
        std::vector<std::string> listed;
        for (const auto& run : listJson(extra)) listed.push_back(run["path"]);
        return listed;
    };
    const struct {
        const char* options;
        std::vector<std::string> paths;
    } cases[] = {
        {" --from 2026-11-01", {empty, single, "2026-12-11/101010-car07.krt"}},
        {" --from 2026-11-02 --to 2026-12-10", {single}},
        {" --to 2026-11-01", {"anna/race.krt", empty}},
        {" --from 2026-12-12", {}},
        {" --from 2026-12-10 --to 2026-12-10 --car 3", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(paths(c.options), c.paths) << c.options;
}

TEST_F(CliRuns, TableIsAlignedForPeople) {
    const auto r = runCli("runs --library " + quoted(root));
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The heading plus four rows. Cells are read at the byte column where their heading starts.
    ASSERT_EQ(lines.size(), 5u);
    const std::size_t pathColumn = lines[0].find("PATH");
    const std::size_t bestColumn = lines[0].find("BEST");
    ASSERT_NE(pathColumn, std::string::npos);
    EXPECT_EQ(lines[1].substr(pathColumn, 13), "anna/race.krt");
    // Lap times are shown as minutes and seconds: 60.0 becomes 01m00s00 and 61.25 becomes
    // 01m01s25.
    EXPECT_EQ(lines[1].substr(bestColumn, 8), "01m00s00");
    EXPECT_EQ(lines[2].substr(pathColumn, empty.size()), empty);
    EXPECT_EQ(lines[2].substr(bestColumn, 9), "-        ");  // no laps: no best, not 00m00s00
    EXPECT_EQ(lines[2].find("00m00s00"), std::string::npos);
    EXPECT_EQ(lines[3].substr(bestColumn, 8), "01m01s25");
    EXPECT_NE(lines[4].find("unreadable"), std::string::npos);
    EXPECT_NE(lines[1].find("雨"), std::string::npos);  // the memo's first line only
    EXPECT_EQ(lines[1].find("二本目"), std::string::npos);
}

// In Japanese the headings and the reader's reasons are Japanese too, and the columns still
// line up on a terminal, where a Japanese character takes two columns.
TEST_F(CliRuns, TableSpeaksTheReadersLanguage) {
    const auto r = test::runCliIn("ja_JP.UTF-8", "runs --library " + quoted(root));
    ASSERT_EQ(r.status, 0);
    std::istringstream in(r.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 5u);
    // Gives the display width of the text before `cell`, or 0 if the cell is absent. Byte offsets
    // would not line up, because each Japanese character takes three bytes but two terminal
    // columns.
    const auto column = [](const std::string& line, const std::string& cell) {
        const auto at = line.find(cell);
        return at == std::string::npos ? std::size_t{0} : cli::displayWidth(line.substr(0, at));
    };
    EXPECT_TRUE(lines[0].starts_with("ダウンロード日時 ")) << lines[0];
    EXPECT_GT(column(lines[0], "車番"), column(lines[0], "ダウンロード日時"));
    EXPECT_GT(column(lines[0], "パス"), 0u);
    EXPECT_EQ(column(lines[1], "anna/race.krt"), column(lines[0], "パス"));
    const FileError reason =
        loadDataFile((root / "2026-12-11" / "101010-car07.krt").string()).error;
    std::string said = fileMessage(reason, Language::Japanese);
    // A table row stays on one line, so any line end in the reason is turned into a space.
    std::replace(said.begin(), said.end(), '\n', ' ');
    EXPECT_TRUE(lines[4].ends_with("読めません: " + said)) << lines[4];
}

TEST(CliRunsStatus, EmptyListsMissingFailsAndBadArgumentsAreRefused) {
    test::TempDir dir;
    // The bad arguments below name no library: the default one is a temporary folder too.
    const ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
    const ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "config").string());
    // The temporary folder holds no run files at this point, so an existing but empty library
    // gives 0 and an empty array.
    const auto listed = runCli("runs --library " + quoted(dir.path()) + " --json");
    EXPECT_EQ(listed.status, 0);
    EXPECT_EQ(nlohmann::json::parse(listed.out), nlohmann::json::array());
    EXPECT_EQ(runCli("runs --library " + quoted(dir.path() / "nowhere") + " 2>/dev/null").status,
              2);
    // Each case is refused with 2. They include a missing or non-numeric value, an out-of-range
    // car, an impossible date, a two-digit year, repeated or unknown options, conflicting output
    // formats, and --xlsx without a file name.
    for (const char* bad :
         {"--car", "--car x", "--car 256", "--json --json", "--frobnicate", "--from 2026-02-30",
          "--to 26-12-10", "--from", "--laps", "--csv --excel --excel", "--excel", "--csv --json",
          "--json --xlsx out.xlsx", "--xlsx"}) {
        EXPECT_EQ(runCli(std::string("runs ") + bad + " 2>/dev/null").status, 2) << bad;
    }
}

// Before the first run is kept the default library is not there yet: it holds nothing.
TEST(CliRunsStatus, AFreshAccountListsNothing) {
    test::TempDir dir;
    // HOME is set as well, so the default library cannot resolve to a folder outside the test.
    const ScopedEnv home("HOME", dir.path().string());
    const ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
    const ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "config").string());
    const auto table = runCli("runs");
    EXPECT_EQ(table.status, 0);
    EXPECT_TRUE(table.out.starts_with("DOWNLOADED")) << table.out;
    // A missing default library lists as the heading alone, with exit 0.
    EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 1);  // the heading alone
    const auto json = runCli("runs --json --car 7");
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(nlohmann::json::parse(json.out), nlohmann::json::array());
    EXPECT_FALSE(fs::exists(dir.path() / "data"));  // listing makes no folder
    // Named on the command line, the same missing folder is an error.
    EXPECT_EQ(runCli("runs --library " + quoted(dir.path() / "data" / "Korimet" / "runs") +
                     " 2>/dev/null")
                  .status,
              2);
}

// Nothing in a library hides runs or holds the listing: a named pipe called *.krt and a
// folder that cannot be opened are rows with their reasons (exit 0), a name with a line end
// keeps its row on one line, and a library folder that cannot be read ends with 2.
TEST(CliRunsStatus, NothingHidesOrHoldsTheListing) {
    test::TempDir dir;
    const fs::path lib = dir.path() / "lib";
    fs::create_directories(lib / "2026-12-10");
    writeBytes(lib / "2026-12-10" / "101010-car07.krt",
               *writeDataFileBytes(runWithLaps({61.0, 62.0}), "ok").bytes);
    writeBytes(lib / "2026-12-10" / "two\nlines.krt",
               *writeDataFileBytes(runWithLaps({60.0}), "").bytes);
    ASSERT_EQ(::mkfifo((lib / "2026-12-10" / "pipe.krt").c_str(), 0600), 0);
    // Adds 200-character segments until the path is at least 4000 characters long.
    std::string deep = (lib / "deep").string();
    while (deep.size() < 4000) deep += "/" + std::string(200, 'd');
    ASSERT_TRUE(fs::create_directories(deep));
    const int deepFd = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(deepFd, 0);
    // The next folder's full path would exceed Linux's 4096-byte path limit, so it is made
    // relative to its open parent. The tool then cannot open it by path and must report it as a
    // row instead of stopping.
    ASSERT_EQ(::mkdirat(deepFd, std::string(200, 'e').c_str(), 0700), 0);
    ::close(deepFd);

    const auto json = runCli("runs --library " + quoted(lib) + " --json");
    EXPECT_EQ(json.status, 0);
    const auto all = nlohmann::json::parse(json.out);
    // Four rows: the good run, the name with a line end, the pipe, and the folder too deep to
    // open. A folder's path ends with a slash.
    ASSERT_EQ(all.size(), 4u);
    std::map<std::string, std::string> codes;
    // Readable runs have no errorCode, so `value` gives "" for them.
    for (const auto& e : all) codes[e["path"]] = e.value("errorCode", "");
    EXPECT_EQ(codes["2026-12-10/pipe.krt"], "notAFile");
    EXPECT_EQ(codes[deep.substr(lib.string().size() + 1) + "/" + std::string(200, 'e') + "/"],
              "cannotReadFolder");
    EXPECT_EQ(codes["2026-12-10/two\nlines.krt"], "");

    const auto table = runCli("runs --library " + quoted(lib));
    EXPECT_EQ(table.status, 0);
    // The heading and four rows. The name's line end is printed as a backslash and n, so it adds
    // no line.
    EXPECT_EQ(std::count(table.out.begin(), table.out.end(), '\n'), 5) << table.out;
    EXPECT_NE(table.out.find("2026-12-10/two\\nlines.krt"), std::string::npos) << table.out;

    writeBytes(dir.path() / "plain", "x");
    const auto notAFolder = runCli("runs --library " + quoted(dir.path() / "plain") + " 2>&1");
    EXPECT_EQ(notAFolder.status, 2);
    EXPECT_EQ(notAFolder.out,
              "korimet-cli runs: cannot read the folder: " + (dir.path() / "plain").string() +
                  "\ncannot open the folder (Not a directory)\n");
}

// listen without --out keeps each frame in the library, as the window does, and decode
// --out makes the same bytes of the same frames.
TEST(CliListenIntoLibrary, KeepsEachFrameInTheLibraryFolder) {
    test::TempDir dir;
    const ScopedEnv config("XDG_CONFIG_HOME", (dir.path() / "config").string());
    const ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
    // The first and third runs are the same. Both must still be kept, so three files are expected.
    const LapData runs[] = {runWithLaps({61.5, 60.25}), runWithLaps({59.0}, 60.0, 5, 9),
                            runWithLaps({61.5, 60.25})};
    QByteArray capture;
    for (const LapData& run : runs) capture += test::frameFor(run);
    const fs::path capturePath = dir.path() / "capture.bin";
    std::ofstream(capturePath, std::ios::binary)
        .write(capture.constData(), static_cast<std::streamsize>(capture.size()));
    ASSERT_EQ(runCli("decode " + quoted(capturePath) + " --out " + quoted(dir.path() / "decoded") +
                     " >/dev/null")
                  .status,
              0);

    // The default folder: the user's data location.
    const auto r = runCli("listen " + quoted(capturePath) + " 2>/dev/null");
    EXPECT_EQ(r.status, 0);
    const fs::path library = dir.path() / "data" / "Korimet" / "runs";
    auto files = runFilesUnder(library);
    ASSERT_EQ(files.size(), 3u);
    // Multisets, because two files hold identical bytes and the kept file names do not follow
    // decode's run-001 to run-003 order.
    std::multiset<std::string> kept, decoded;
    for (const auto& f : files) {
        kept.insert(readBytes(f));
        // listen names each kept file on standard output by its path relative to the library.
        EXPECT_NE(r.out.find(fs::relative(f, library).string()), std::string::npos);
    }
    for (int i = 1; i <= 3; ++i)
        decoded.insert(readBytes(dir.path() / "decoded" / ("run-00" + std::to_string(i) + ".krt")));
    EXPECT_EQ(kept, decoded);

    // The settings store's Library/Folder.
    fs::create_directories(dir.path() / "config" / "Korimet");
    const fs::path shared = dir.path() / "shared";
    // The settings file's Library/Folder becomes the default library for both listen and runs.
    // --count 2 stops after two frames.
    std::ofstream(dir.path() / "config" / "Korimet" / "Korimet.conf")
        << "[Library]\nFolder=" << shared.string() << "\n";
    EXPECT_EQ(runCli("listen " + quoted(capturePath) + " --count 2 >/dev/null 2>&1").status, 0);
    EXPECT_EQ(runFilesUnder(shared).size(), 2u);
    EXPECT_EQ(runCli("runs --json").out,
              runCli("runs --library " + quoted(shared) + " --json").out);

    // A library that cannot be written ends listen with 2, as a file that cannot be saved does.
    std::ofstream(dir.path() / "config" / "Korimet" / "Korimet.conf")
        << "[Library]\nFolder=" << (capturePath / "runs").string() << "\n";
    EXPECT_EQ(runCli("listen " + quoted(capturePath) + " >/dev/null 2>&1").status, 2);
}

}  // namespace
}  // namespace korimet
