// korimet-cli import: its JSON and text summary, its exit status, undo, and what `runs` then
// says of the runs it brought in. Each test has settings and a trash of its own, so that the
// installation's tag stays one for the test, whatever runs beside it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "commandline/cli_texts.h"
#include "corrections/run_generator.h"
#include "files/data_file.h"
#include "library/run_library.h"
#include "support/files.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::quoted;
using test::readBytes;

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class CliImport : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "config");
        fs::create_directories(dir.path() / "data");
        library = dir.path() / "library";
        source = dir.path() / "season";
        RunGenerator runs(5);
        const auto run = [&] { return runs.run(RunKind::Kart, PressFault::None).data; };
        const LapData held = run();
        writeFile(library / libraryNameCandidates({2026, 5, 1, 10, 0, 0}, held.carId)(1),
                  bytes(held, "朝"));
        writeFile(source / "2026-05-17" / "101500-car07.krt", bytes(run(), "雨、路面 wet"));
        writeFile(source / "kart" / "run_20260518_091011.krt", bytes(run(), ""));
        writeFile(source / "kart" / "old" / "練習.krt", bytes(run(), "タイヤ"));
        writeFile(source / "copy.krt", bytes(held, "朝"));
        writeFile(source / "other memo.krt", bytes(held, "夕方"));
        // The file's time is what an undated run is filed under.
        const timespec times[2] = {{1767225600, 0}, {1767225600, 0}};  // 2026-01-01 00:00 UTC
        ::utimensat(AT_FDCWD, (source / "kart" / "old" / "練習.krt").c_str(), times, 0);
    }

    static std::string bytes(const LapData& d, const std::string& memo) {
        return *writeDataFileBytes(d, memo).bytes;
    }

    // The tool with this test's settings, data location and language; standard error too
    // when asked.
    test::CliResult cli(const std::string& args, const std::string& lang = "C.UTF-8") const {
        return test::runCommand("env -u LC_ALL -u LC_MESSAGES LANG='" + lang +
                                "' XDG_CONFIG_HOME=" + quoted(dir.path() / "config") +
                                " XDG_DATA_HOME=" + quoted(dir.path() / "data") + " '" +
                                KORIMET_CLI + "' " + args);
    }

    std::map<std::string, std::string> libraryFiles(const fs::path& root) const {
        std::map<std::string, std::string> files;
        if (!fs::exists(root)) return files;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.is_regular_file())
                files[fs::relative(e.path(), root).string()] = readBytes(e.path());
        }
        return files;
    }

    test::TempDir dir;
    fs::path library;
    fs::path source;
};

TEST_F(CliImport, JsonSummaryExitStatusAndGuessedDatesInRuns) {
    const auto before = libraryFiles(library);
    const auto first =
        cli("import " + quoted(source) + " --library " + quoted(library) + " --json");
    EXPECT_EQ(first.status, 0);
    const nlohmann::ordered_json summary = nlohmann::ordered_json::parse(first.out);
    const std::vector<std::string> keys = {"imported", "duplicates", "versions", "unreadable",
                                           "guessedDates"};
    std::vector<std::string> given;
    for (const auto& [key, value] : summary.items()) given.push_back(key);
    EXPECT_EQ(given, keys);
    EXPECT_EQ(summary["imported"], 3);
    EXPECT_EQ(summary["duplicates"], 1);
    EXPECT_EQ(summary["versions"], 1);
    EXPECT_EQ(summary["unreadable"], nlohmann::ordered_json::array());
    EXPECT_EQ(summary["guessedDates"], 1);
    const auto after = libraryFiles(library);
    EXPECT_EQ(after.size(), before.size() + 4 + 1);  // four runs and the record of the import

    // Only the run whose name held no date is said to have a guessed time, and it is filed
    // under its file's time; the version of the library's run shares that run's row.
    const auto runs = cli("runs --library " + quoted(library) + " --json");
    ASSERT_EQ(runs.status, 0);
    const nlohmann::json listed = nlohmann::json::parse(runs.out);
    ASSERT_EQ(listed.size(), 4u);
    std::map<std::string, bool> guessed;
    for (const auto& run : listed)
        guessed[run["memo"].get<std::string>()] = run["timeGuessed"].get<bool>();
    EXPECT_EQ(guessed, (std::map<std::string, bool>{
                           {"朝", false}, {"雨、路面 wet", false}, {"", false}, {"タイヤ", true}}));
    for (const auto& run : listed) {
        const std::string memo = run["memo"];
        if (memo == "タイヤ") {
            EXPECT_EQ(run["downloaded"],
                      isoText(localTimeOf(std::chrono::system_clock::from_time_t(1767225600))));
        } else if (memo == "雨、路面 wet") {
            EXPECT_EQ(run["downloaded"], "2026-05-17T10:15:00");
        } else if (memo == "朝") {
            EXPECT_EQ(run["versions"].size(), 1u);
        }
    }

    // Again: nothing added, still 0. An unreadable file makes it 1, and is named with its code.
    const auto again =
        cli("import " + quoted(source) + " --library " + quoted(library) + " --json");
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(nlohmann::json::parse(again.out)["duplicates"], 5);
    EXPECT_EQ(libraryFiles(library), after);
    writeFile(source / "kart" / "broken.krt", "garbage\r\n");
    ASSERT_EQ(::mkfifo((source / "timer.krt").c_str(), 0600), 0);
    const auto partly =
        cli("import " + quoted(source) + " --library " + quoted(library) + " --json");
    EXPECT_EQ(partly.status, 1);
    const nlohmann::json unreadable = nlohmann::json::parse(partly.out)["unreadable"];
    std::set<std::pair<std::string, std::string>> found;
    for (const auto& u : unreadable)
        found.insert({u["path"].get<std::string>(), u["errorCode"].get<std::string>()});
    const FileError garbage = readDataFileBytes("garbage\r\n", "x").error;
    EXPECT_EQ(found, (std::set<std::pair<std::string, std::string>>{
                         {(source / "kart" / "broken.krt").string(),
                          std::string(fileErrorCodeName(garbage.code))},
                         {(source / "timer.krt").string(), "notAFile"}}));

    // A folder that cannot be used: 2, named, nothing printed or written.
    const fs::path plain = dir.path() / "plain";
    writeFile(plain, "x");
    const struct {
        std::string args;
        std::string named;
    } unusable[] = {
        {quoted(source) + " " + quoted(dir.path() / "gone"), (dir.path() / "gone").string()},
        {quoted(plain), plain.string()},
    };
    for (const auto& c : unusable) {
        const auto r = cli("import " + c.args + " --library " + quoted(library) + " --json 2>&1");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find("korimet-cli import: "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find('{'), std::string::npos) << r.out;
    }
    const auto noLibrary =
        cli("import " + quoted(source) + " --library " + quoted(plain / "lib") + " 2>&1");
    EXPECT_EQ(noLibrary.status, 2);
    EXPECT_NE(noLibrary.out.find((plain / "lib").string()), std::string::npos) << noLibrary.out;
}

TEST_F(CliImport, UndoTakesBackExactlyWhatTheImportAdded) {
    const auto before = libraryFiles(library);
    ASSERT_EQ(cli("import " + quoted(source) + " --library " + quoted(library)).status, 0);
    const auto after = libraryFiles(library);
    std::set<std::string> added;
    for (const auto& [path, bytes] : after) {
        if (!before.count(path) && !path.starts_with(".")) added.insert(path);
    }
    ASSERT_EQ(added.size(), 4u);
    // A run deleted since is skipped and named, the rest go to the trash.
    const std::string gone = *added.begin();
    fs::remove(library / gone);
    const auto undo = cli("import --undo --library " + quoted(library) + " --json");
    EXPECT_EQ(undo.status, 0);
    const nlohmann::json j = nlohmann::json::parse(undo.out);
    std::set<std::string> moved;
    for (const auto& m : j["moved"]) moved.insert(m["path"]);
    added.erase(gone);
    EXPECT_EQ(moved, added);
    ASSERT_EQ(j["missing"].size(), 1u);
    EXPECT_EQ(j["missing"][0]["path"], gone);
    EXPECT_TRUE(j["failed"].empty());
    EXPECT_EQ(libraryFiles(library), before);
    for (const std::string& path : moved) {
        EXPECT_TRUE(fs::exists(dir.path() / "data" / "Trash" / "files" / fs::path(path).filename()))
            << path;
    }

    const auto nothing = cli("import --undo --library " + quoted(library) + " 2>&1");
    EXPECT_EQ(nothing.status, 1);
    EXPECT_NE(nothing.out.find(cli::Texts(Language::English)(cli::Text::UndoNothing)),
              std::string::npos)
        << nothing.out;
}

// The summary in words in either language, the default library the window's, and wrong
// arguments.
TEST_F(CliImport, TextSummaryInTheReadersLanguageIntoTheDefaultLibrary) {
    writeFile(source / "broken.krt", "garbage\r\n");
    const fs::path defaultLibrary = dir.path() / "data" / "Korimet" / "runs";
    for (const auto& [lang, language] :
         {std::pair{"C.UTF-8", Language::English}, std::pair{"ja_JP.UTF-8", Language::Japanese}}) {
        const bool first = language == Language::English;
        const auto r = cli("import " + quoted(source), lang);
        EXPECT_EQ(r.status, 1) << lang;
        const cli::Texts t(language);
        // The library's run is new here: the copy without a date in its name comes first and is
        // filed under its file's time, the other memo is its version.
        const std::string line = first ? t.with(cli::Text::ImportDone, {"4", "0", "1", "1", "2"})
                                       : t.with(cli::Text::ImportDone, {"0", "5", "0", "1", "0"});
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), line) << lang;
        std::string reason = t.file(loadDataFile((source / "broken.krt").string()).error);
        std::replace(reason.begin(), reason.end(), '\n', ' ');
        EXPECT_NE(r.out.find("\n" + std::string(t(cli::Text::RunsUnreadable)) + reason + "\n"),
                  std::string::npos)
            << r.out;
        EXPECT_EQ(libraryFiles(defaultLibrary).size(), 6u) << lang;  // five runs and the record
    }
    for (const std::string& args : {std::string("import"), "import --undo " + quoted(source),
                                    "import " + quoted(source) + " --library"}) {
        const auto r = cli(args + " 2>&1");
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.out.find("korimet-cli import: "), std::string::npos) << r.out;
    }
}

}  // namespace
}  // namespace korimet
