/*
 * Tests the sheet verb end to end by running korimet-cli through a shell, then checking its exit
 * status, its messages and the bytes it leaves on disk. The SheetCli fixture saves a forty-lap run
 * with a two-line memo and a three-lap run into a fresh temporary folder for each test. Expected
 * text comes from building the same LapSheet in process with buildLapSheet and comparing it with
 * what pdftotext extracts; checks that need poppler-utils skip when the tools are absent. Refusal
 * tests snapshot the folder's entries before each command and require them unchanged after it.
 * DaySheetCli adds a run library spanning two days for the --day sheets.
 */
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "corrections/correction_file.h"
#include "corrections/run_view.h"
#include "files/data_file.h"
#include "files/file_texts.h"
#include "lapdata/lap_time.h"
#include "sheet/lap_sheet.h"
#include "sheet/sheet_texts.h"
#include "support/files.h"
#include "support/frames.h"
#include "support/run_cli.h"
#include "support/special_files.h"
#include "support/temp_dir.h"
#include "support/track_day.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::runWithLaps;
using test::TempDir;

using test::quoted;

// Qt's font and platform libraries keep caches for the life of the process: the renderer
// runs without the leak checker, as the widget tests do.
test::CliResult runCli(const std::string& args) {
    // The shell expands ASAN_OPTIONS, keeping any options already set and appending
    // detect_leaks=0. The CLI path is single-quoted so spaces in it survive, but args are appended
    // raw, so callers quote paths with quoted() and may add redirections and pipes.
    return test::runCommand(std::string("ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" '") +
                            KORIMET_CLI + "' " + args);
}

// The same in the language `lang` selects.
test::CliResult runCliIn(const std::string& lang, const std::string& args) {
    // Unsetting LC_ALL and LC_MESSAGES leaves LANG as the only variable that picks the locale; for
    // example, lang "C" yields the English messages the tests compare against.
    return test::runCommand("env -u LC_ALL -u LC_MESSAGES LANG='" + lang +
                            "' ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" '" + KORIMET_CLI +
                            "' " + args);
}

using test::readBytes;

// `command -v` exits 0 only when the shell can find the name. Its output is discarded; the result
// only decides whether a check is skipped instead of failed.
bool haveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Returns only the captured standard output; the command's exit status is ignored.
std::string output(const std::string& command) { return test::runCommand(command).out; }

// Lists names directly in dir, without recursing. Comparing two such sets catches a file created
// or removed there, but not a change to a file's contents.
std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// Width and height from a PNG's header.
std::pair<int, int> pngSize(const std::string& bytes) {
    // In a PNG, the 8-byte signature is followed by the IHDR chunk's length and type, so width
    // sits at offset 16 and height at 20. Input shorter than 24 bytes, or without "PNG" at bytes 1
    // to 3, gives {-1, -1}, which never equals an expected size.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {-1, -1};
    // Reads four bytes most significant first; bytes 00 00 06 40 give 0x640 = 1600. The cast to
    // unsigned char keeps bytes above 0x7F from being sign-extended.
    auto be32 = [&](std::size_t at) {
        int v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// Laps between 58 and 66 seconds that do not repeat, with a target that some meet.
LapData fortyLaps() {
    // Starts from a run with no laps and then fills forty laps in place; lapCount has to be set as
    // well for the laps to count.
    LapData d = runWithLaps({}, 60.5, 17, 7);
    for (int i = 0; i < 40; ++i)
        d.laps[static_cast<std::size_t>(i)] = 58.0 + (i * 37 % 80) / 10.0 + i / 100.0;
    d.lapCount = 40;
    return d;
}

// Members are initialised in declaration order, so dir exists before SetUp builds run and other
// from its path. A failed ASSERT in SetUp ends the test before its body runs.
class SheetCli : public ::testing::Test {
  protected:
    void SetUp() override {
        run = dir.path() / "run.krt";
        other = dir.path() / "other.krt";
        // The memo's CRLF break puts its first line and 二本目 on separate lines; later tests look
        // for either one to recognise memo text.
        ASSERT_TRUE(saveDataFile(run.string(), data, "雨上がり、路面は半乾き。\r\n二本目"));
        ASSERT_TRUE(saveDataFile(other.string(), runWithLaps({59.0, 61.0, 60.0}), ""));
    }
    TempDir dir;
    LapData data = fortyLaps();
    fs::path run;
    fs::path other;
};

TEST_F(SheetCli, PdfIsOnePageThatHoldsTheSheetAsText) {
    const fs::path pdf = dir.path() / "sheet.pdf";
    // Run under a Japanese locale, so the sheet's captions are expected in Japanese.
    ASSERT_EQ(runCliIn("ja_JP.UTF-8", "sheet " + quoted(run) + " --pdf " + quoted(pdf)).status, 0);
    const std::string bytes = readBytes(pdf);
    // Checked before the skip, so the PDF signature is tested even where poppler-utils is missing.
    ASSERT_TRUE(bytes.starts_with("%PDF-"));
    if (!haveTool("pdftotext") || !haveTool("pdfinfo") || !haveTool("pdffonts"))
        GTEST_SKIP() << "poppler-utils not installed";

    const std::string info = output("pdfinfo " + quoted(pdf));
    // The newlines on both sides make the count exact, so "Pages: 12" would not match.
    EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
    // Either A4 or US Letter in points is accepted, so the test does not fix which paper size the
    // tool picks.
    EXPECT_TRUE(std::regex_search(info, std::regex("\nPage size: +(595 x 842 pts \\(A4\\)|"
                                                   "612 x 792 pts \\(letter\\))")))
        << info;

    const std::string text = output("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
    // Builds the same sheet in process from the same run and path, with no comparison, so expected
    // strings such as the best lap come from the sheet code rather than being written out here.
    const LapSheet sheet = buildLapSheet({{viewRun(data), run.string()}, "", {}, std::nullopt});
    EXPECT_NE(text.find("ラップシート"), std::string::npos) << text;
    EXPECT_NE(text.find("車番07"), std::string::npos) << text;
    EXPECT_NE(text.find(sheet.statistics[0].value), std::string::npos);  // best lap
    EXPECT_NE(text.find("run.krt"), std::string::npos);
    EXPECT_NE(text.find("雨上がり、路面は半乾き。"), std::string::npos) << text;
    // Each lap must appear exactly as formatLapTime prints it; the message names the 1-based lap
    // that is missing.
    for (int i = 0; i < data.lapCount; ++i) {
        const std::string time = formatLapTime(data.laps[static_cast<std::size_t>(i)]);
        EXPECT_NE(text.find(time), std::string::npos) << "lap " << i + 1 << " " << time;
    }

    // Every font is in the file, so any reader shows the same glyphs.
    std::istringstream fonts(output("pdffonts " + quoted(pdf)));
    std::string line;
    int fontLines = 0;
    // pdffonts prints a heading and a dashed rule first. Each later row must contain " yes " as
    // one of its column values.
    for (int n = 0; std::getline(fonts, line); ++n) {
        if (n < 2 || line.empty()) continue;  // heading and rule
        ++fontLines;
        EXPECT_NE(line.find(" yes "), std::string::npos) << line;
    }
    // Keeps the loop from passing vacuously when pdffonts lists no fonts at all.
    EXPECT_GT(fontLines, 0);
}

TEST_F(SheetCli, ComparedPdfNamesTheOtherRunAndItsDifferences) {
    const fs::path pdf = dir.path() / "compared.pdf";
    ASSERT_EQ(runCliIn("ja_JP.UTF-8", "sheet " + quoted(run) + " --compare " + quoted(other) +
                                          " --pdf " + quoted(pdf))
                  .status,
              0);
    if (!haveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
    const std::string text = output("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
    // The comparison run is given by its bare file name, the same text the PDF is searched for
    // below.
    SheetInput in{{viewRun(data), run.string()},
                  "",
                  {},
                  SheetRun{viewRun(runWithLaps({59.0, 61.0, 60.0})), "other.krt"}};
    const LapSheet sheet = buildLapSheet(in);
    // ASSERT rather than EXPECT, so the loop never dereferences an empty comparison.
    ASSERT_TRUE(sheet.comparison);
    EXPECT_NE(text.find("other.krt"), std::string::npos) << text;
    // Every caption and value among the in-process differences must appear somewhere in the
    // extracted text.
    for (const SheetField& d : sheet.comparison->differences) {
        EXPECT_NE(text.find(d.caption), std::string::npos) << d.caption;
        EXPECT_NE(text.find(d.value), std::string::npos) << d.value;
    }
}

TEST_F(SheetCli, PngHasTheAskedSize) {
    struct Case {
        const char* width;
        int expectedWidth;
        int expectedHeight;
    };
    // With no --width the picture is 1600 by 800. Height is half the width rounded up: 640 gives
    // 320, and 1001 gives 500.5, which becomes 501.
    const Case cases[] = {{nullptr, 1600, 800}, {"640", 640, 320}, {"1001", 1001, 501}};
    for (const Case& c : cases) {
        const fs::path png = dir.path() / "chart.png";
        std::string args =
            "sheet " + quoted(run) + " --compare " + quoted(other) + " --png " + quoted(png);
        if (c.width) args += std::string(" --width ") + c.width;
        ASSERT_EQ(runCli(args).status, 0) << args;
        EXPECT_EQ(pngSize(readBytes(png)), std::make_pair(c.expectedWidth, c.expectedHeight))
            << args;
        // Removed so the next case cannot pass on the file an earlier case wrote.
        fs::remove(png);
    }
}

TEST_F(SheetCli, RefusedInputsAndUnwritableOutputsLeaveNothingBehind) {
    const fs::path empty = dir.path() / "empty.krt";
    // A run with no laps, used below as a comparison target that must be refused.
    ASSERT_TRUE(saveDataFile(empty.string(), runWithLaps({}), ""));
    const fs::path broken = fs::path(KORIMET_TEST_DATA) / "broken_lap_text.krt";
    const fs::path aFolder = dir.path() / "taken";
    fs::create_directory(aFolder);
    const fs::path pdf = dir.path() / "out.pdf";
    const fs::path png = dir.path() / "out.png";
    // Covers a missing, broken or empty input; an output below a regular file, in a missing
    // folder, or named by an existing folder; no output at all; --width with only a PDF, below
    // range or not a number; and no input file.
    const std::string cases[] = {
        "sheet " + quoted(dir.path() / "missing.krt") + " --pdf " + quoted(pdf),
        "sheet " + quoted(broken) + " --pdf " + quoted(pdf),
        "sheet " + quoted(run) + " --compare " + quoted(broken) + " --pdf " + quoted(pdf),
        "sheet " + quoted(run) + " --compare " + quoted(empty) + " --png " + quoted(png),
        "sheet " + quoted(run) + " --pdf " + quoted(run / "out.pdf"),  // below a file
        "sheet " + quoted(run) + " --pdf " + quoted(dir.path() / "no" / "out.pdf"),
        "sheet " + quoted(run) + " --pdf " + quoted(aFolder),  // the name is a folder
        "sheet " + quoted(run) + " --png " + quoted(aFolder),
        "sheet " + quoted(run),                                             // nothing to write
        "sheet " + quoted(run) + " --pdf " + quoted(pdf) + " --width 800",  // width of no picture
        "sheet " + quoted(run) + " --png " + quoted(png) + " --width 12",
        "sheet " + quoted(run) + " --png " + quoted(png) + " --width 12x",
        "sheet --pdf " + quoted(pdf),
    };
    // Taken once and compared after every case, so no case may leave an output or any other file
    // behind.
    const std::set<std::string> before = entries(dir.path());
    for (const std::string& args : cases) {
        EXPECT_EQ(runCli(args).status, 2) << args;
        EXPECT_EQ(entries(dir.path()), before) << args;
        // The folder named as an output must survive each case, neither replaced nor given
        // contents.
        EXPECT_TRUE(fs::is_directory(aFolder)) << args;
        EXPECT_TRUE(fs::is_empty(aFolder)) << args;
    }
}

// Started by hand, the renderer reads its arguments with the verb's options and names what
// is wrong in the verb's words.
TEST_F(SheetCli, TheRendererAloneRefusesWrongArgumentsAsTheVerbDoes) {
    // The renderer is expected in the same folder as korimet-cli.
    const fs::path renderer = fs::path(KORIMET_CLI).parent_path() / "korimet-sheet";
    const fs::path pdf = dir.path() / "out.pdf";
    const fs::path png = dir.path() / "out.png";
    const struct {
        std::string args;
        std::string said;
    } cases[] = {
        {quoted(run), "korimet-sheet: --pdf / --png is missing\n"},
        {"--pdf " + quoted(pdf), "korimet-sheet: FILE.krt is missing\n"},
        {quoted(run) + " --png " + quoted(png) + " --width 12",
         "korimet-sheet: wrong arguments: --width: 12 is not a whole number from 200 to 8000\n"},
    };
    const std::set<std::string> before = entries(dir.path());
    for (const auto& c : cases) {
        // The redirections are applied left to right: standard error is joined to the captured
        // pipe first, then standard output is sent to /dev/null, so r.out holds only the messages.
        // LANG=C.UTF-8 selects the English wording compared below.
        const test::CliResult r =
            test::runCommand("env -u LC_ALL -u LC_MESSAGES LANG=C.UTF-8 " + quoted(renderer) + " " +
                             c.args + " 2>&1 >/dev/null");
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.out, c.said) << c.args;
        EXPECT_EQ(entries(dir.path()), before) << c.args;
    }
}

TEST_F(SheetCli, AnExistingOutputIsReplacedWhole) {
    const fs::path pdf = dir.path() / "again.pdf";
    // Pre-existing content the run must not leave behind.
    std::ofstream(pdf) << "old";
    ASSERT_EQ(runCli("sheet " + quoted(run) + " --pdf " + quoted(pdf)).status, 0);
    EXPECT_TRUE(readBytes(pdf).starts_with("%PDF-"));
    // Requiring both the PDF header at the start and the end-of-file marker at the end shows no
    // old bytes remain at either end.
    EXPECT_TRUE(readBytes(pdf).ends_with("%%EOF\n"));
}

TEST_F(SheetCli, WithoutTheRendererBesideItTheVerbSaysSoAndWritesNothing) {
    const fs::path alone = dir.path() / "alone";
    fs::create_directory(alone);
    // Only korimet-cli is copied into an otherwise empty folder, so no renderer sits beside it.
    fs::copy_file(KORIMET_CLI, alone / "korimet-cli");
    const fs::path pdf = dir.path() / "never.pdf";
    const std::string command =
        quoted(alone / "korimet-cli") + " sheet " + quoted(run) + " --pdf " + quoted(pdf) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 4096> buffer;
    std::string said;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        said.append(buffer.data(), n);
    // pclose returns a wait status. A process killed by a signal maps to -1, which fails the
    // exit-code check.
    const int raw = pclose(pipe);
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
    // The message must name the renderer it could not find.
    EXPECT_NE(said.find("korimet-sheet"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(pdf));
}

// A pipe or a character device named as the output takes the bytes as a shell's redirection
// would give them; a folder or a socket is refused. None is ever replaced by a file, named
// itself or through a link.
TEST_F(SheetCli, OutputsThatAreNoFilesAreWrittenToOrRefusedNeverReplaced) {
    using test::Special;
    const char* const notAnOutput = "not a file, a pipe or a character device";
    // Status 0 means the bytes go into the special file; status 2 means a refusal whose reason
    // follows the output's name.
    const struct {
        Special kind;
        const char* name;
        int status;
        const char* said;  // after the file's name, when refused
    } kinds[] = {
        {Special::Fifo, "named pipe", 0, nullptr},
        {Special::NullDevice, "null device", 0, nullptr},
        {Special::FullDevice, "full device", 2, "No space left on device"},
        {Special::Folder, "folder", 2, "Is a directory"},
        {Special::Socket, "socket", 2, notAnOutput},
    };
    const struct {
        const char* option;
        const char* starts;
    } outputs[] = {{"--pdf", "%PDF-"}, {"--png", "\x89PNG"}};
    // Collects the kinds that makeSpecial could not create here, so the test can report them as
    // skipped after checking the rest.
    std::string notMade;
    for (const auto& k : kinds) {
        for (const auto& o : outputs) {
            // Each kind and output format is tried once by its own name and once through a
            // symbolic link.
            for (bool throughLink : {false, true}) {
                const std::string name = std::string(o.option) + " to a " + k.name +
                                         (throughLink ? " through a link" : "");
                TempDir out;
                const fs::path given = out.path() / "out";
                // When going through a link, the special node is "made" and "out" becomes a link
                // to it, so the CLI is only ever given "out".
                const fs::path node = throughLink ? out.path() / "made" : given;
                if (!test::makeSpecial(k.kind, node)) {
                    // Records a kind only once, on the direct try with the first output (comparing
                    // &o with the array's address); later combinations just skip.
                    if (!throughLink && &o == outputs) notMade += std::string(" ") + k.name;
                    continue;
                }
                if (throughLink) fs::create_symlink(node, given);
                const std::set<std::string> before = entries(out.path());
                std::optional<test::FifoReader> reader;
                // A reader has to open the FIFO before the CLI runs, since opening a FIFO for
                // writing blocks until a reader is present.
                if (k.kind == Special::Fifo) {
                    reader.emplace(given);
                    ASSERT_TRUE(reader->ready()) << name;
                }
                const test::CliResult r =
                    runCliIn("C.UTF-8", "sheet " + quoted(run) + " " + o.option + " " +
                                            quoted(given) + " 2>&1");
                EXPECT_EQ(r.status, k.status) << name << ": " << r.out;
                if (k.said) {
                    // The reason must follow the name exactly as given on the command line,
                    // including a link's name rather than its target.
                    EXPECT_NE(r.out.find(given.string() + ": " + k.said), std::string::npos)
                        << name << ": " << r.out;
                }
                if (reader) {
                    // finish() yields the bytes that came through the pipe, which must start with
                    // the format's signature.
                    EXPECT_TRUE(reader->finish().starts_with(o.starts)) << name;
                }
                // The node must still be the same kind, the link must still be a link, and no file
                // or other entry may have appeared beside them.
                EXPECT_TRUE(test::holds(k.kind, node)) << name;
                EXPECT_EQ(fs::is_symlink(given), throughLink) << name;
                EXPECT_EQ(entries(out.path()), before) << name;
                if (k.kind == Special::Folder) {
                    EXPECT_TRUE(fs::is_empty(node)) << name;
                }
            }
        }
    }
    // The skip comes last, so every kind that could be made has already been checked.
    if (!notMade.empty()) GTEST_SKIP() << "not permitted to make here:" << notMade;
}

// Output names are bytes from the command line to the file system, in any encoding.
TEST_F(SheetCli, OutputNamesAreKeptAsBytes) {
    // These bytes are not valid UTF-8, so any conversion of names through an encoding would lose
    // them.
    const std::string cp932Folder = "\x83\x65\x83\x58\x83\x67";  // テスト in CP932
    fs::create_directory(dir.path() / cp932Folder);
    const fs::path cp932Run = dir.path() / "\x91\x96\x8d\x73.krt";
    fs::copy_file(run, cp932Run);
    const struct {
        std::string args;
        fs::path written;
        const char* starts;
    } cases[] = {
        {"--png " + quoted(dir.path() / "x\x97\xfb.png"), dir.path() / "x\x97\xfb.png", "\x89PNG"},
        {"--pdf " + quoted(dir.path() / cp932Folder / "out.pdf"),
         dir.path() / cp932Folder / "out.pdf", "%PDF-"},
        {"--compare " + quoted(cp932Run) + " --pdf " + quoted(dir.path() / "\xe9t\xe9.pdf"),
         dir.path() / "\xe9t\xe9.pdf", "%PDF-"},  // Latin-1
    };
    for (const auto& c : cases) {
        // Each output is written once from the plain input name and once from the input name that
        // is not UTF-8.
        for (const fs::path& input : {run, cp932Run}) {
            const std::string args = "sheet " + quoted(input) + " " + c.args;
            ASSERT_EQ(runCli(args).status, 0) << args;
            EXPECT_TRUE(readBytes(c.written).starts_with(c.starts)) << args;
            // ASSERT on removal so the next run starts with no file there and the final listing
            // can be exact.
            ASSERT_TRUE(fs::remove(c.written)) << args;
        }
    }
    // Nothing was written under another name.
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"run.krt", "other.krt", cp932Folder,
                                                          cp932Run.filename().string()}));
    EXPECT_TRUE(fs::is_empty(dir.path() / cp932Folder));
}

// "-" writes to standard output what the file would hold; nothing else is written.
TEST_F(SheetCli, DashWritesToStandardOutput) {
    const fs::path png = dir.path() / "chart.png";
    // Writes a reference picture to compare the standard-output bytes against.
    ASSERT_EQ(runCli("sheet " + quoted(run) + " --png " + quoted(png) + " --width 640").status, 0);
    // Taken after the reference exists, so chart.png is part of the expected listing.
    const std::set<std::string> before = entries(dir.path());
    const auto picture = runCli("sheet " + quoted(run) + " --png - --width 640");
    EXPECT_EQ(picture.status, 0);
    EXPECT_EQ(picture.out, readBytes(png));
    // The PDF goes to standard output while the PNG overwrites the existing chart.png, so the
    // listing stays the same.
    const auto pdf = runCli("sheet " + quoted(run) + " --pdf - --png " + quoted(png));
    EXPECT_EQ(pdf.status, 0);
    EXPECT_TRUE(pdf.out.starts_with("%PDF-"));
    EXPECT_TRUE(pdf.out.ends_with("%%EOF\n"));
    EXPECT_EQ(entries(dir.path()), before);
}

// Every message names the verb that was typed, in the run's language; standard output
// that cannot be written is a failure like any other output.
TEST_F(SheetCli, MessagesNameTheVerbInTheRunsLanguage) {
    const fs::path nowhere = dir.path() / "no" / "out.pdf";
    const fs::path missing = dir.path() / "missing.krt";
    const struct {
        std::string args;
        std::string english;
        std::string japanese;
        // Cases that leave this out send standard output to /dev/null. The ones using /dev/full
        // make every write to standard output fail with "No space left on device".
        const char* output = "/dev/null";
    } cases[] = {
        {"--pdf -", "korimet-cli sheet: cannot write to standard output: No space left on device\n",
         "korimet-cli sheet: 標準出力に書き込めません: " + std::string(filetexts::kDiskFull) + "\n",
         "/dev/full"},
        {"--png -", "korimet-cli sheet: cannot write to standard output: No space left on device\n",
         "korimet-cli sheet: 標準出力に書き込めません: " + std::string(filetexts::kDiskFull) + "\n",
         "/dev/full"},
        {"--pdf - --png -",
         "korimet-cli sheet: only one of --pdf and --png can be - (standard output)\n",
         "korimet-cli sheet: --pdf と --png のうち - (標準出力) にできるのは 1 つだけです\n"},
        {"--pdf " + quoted(nowhere),
         "korimet-cli sheet: cannot write the PDF file " + nowhere.string() +
             ": No such file or directory\n",
         "korimet-cli sheet: PDF ファイル " + nowhere.string() +
             " を書き込めません: " + filetexts::kNoSuchFile + "\n"},
        {"--png " + quoted(dir.path()),
         "korimet-cli sheet: cannot write the picture " + dir.path().string() +
             ": Is a directory\n",
         "korimet-cli sheet: 画像ファイル " + dir.path().string() +
             " を書き込めません: " + filetexts::kIsFolder + "\n"},
        {"--compare " + quoted(missing) + " --pdf " + quoted(dir.path() / "x.pdf"),
         "korimet-cli sheet: cannot read the file: " + missing.string() +
             "\ncannot open the file (No such file or directory)\n",
         "korimet-cli sheet: " + std::string(filetexts::kReadFailed) + missing.string() + "\n" +
             filetexts::kCannotOpen + "（" + filetexts::kNoSuchFile + "）\n"},
    };
    for (const auto& c : cases) {
        // Each case is checked under both the C locale and the Japanese locale, each against its
        // own expected text.
        for (const auto& [lang, said] : {std::pair{"C", c.english}, {"ja_JP.UTF-8", c.japanese}}) {
            // Qt's own warnings about the session are not the tool's messages.
            const auto r = runCliIn(lang, "sheet " + quoted(run) + " " + c.args + " 2>&1 >" +
                                              c.output + " | grep -v '^QStandardPaths'");
            EXPECT_EQ(r.out, said) << lang << " " << c.args;
        }
        // The status is checked in a separate run without grep, because a pipeline's exit status
        // is that of its last command.
        EXPECT_EQ(
            runCli("sheet " + quoted(run) + " " + c.args + " >" + c.output + " 2>/dev/null").status,
            2)
            << c.args;
    }
}

// The sheet prints the laps as corrected beside the run, with the best three and the pace;
// a correction file from a later version is named and the run printed as downloaded.
TEST_F(SheetCli, PrintsTheCorrectedLapsOrSaysWhyNot) {
    // 0.4 is a lap far too short and 120.5 is about two laps, giving the corrections below
    // something to change.
    const LapData pressed = runWithLaps({60.0, 60.5, 0.4, 60.1, 61.0, 120.5, 60.2});
    ASSERT_TRUE(saveDataFile(run.string(), pressed, ""));
    RunCorrections corrections(pressed);
    // Splitting index 5 turns 120.5 into two laps of 60.25, the value searched for below. Merging
    // index 2 removes 0.4 as a lap of its own.
    ASSERT_EQ(corrections.apply({CorrectionKind::Split, 5}), CorrectionRefusal::None);
    ASSERT_EQ(corrections.apply({CorrectionKind::MergeIntoNext, 2}), CorrectionRefusal::None);
    // The test requires a falsy result from saving the corrections before it goes on.
    ASSERT_FALSE(saveCorrections(run.string(), corrections));
    const fs::path pdf = dir.path() / "sheet.pdf";
    const fs::path errors = dir.path() / "errors.txt";
    ASSERT_EQ(runCliIn("ja_JP.UTF-8", "sheet " + quoted(run) + " --pdf " + quoted(pdf)).status, 0);
    if (!haveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
    std::string text = output("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
    // With the corrections applied, the 0.4 lap must not be printed.
    EXPECT_EQ(text.find(formatLapTime(0.4)), std::string::npos) << text;
    EXPECT_NE(text.find(formatLapTime(60.25)), std::string::npos) << text;
    EXPECT_NE(text.find(texts::kBestThreeCaption), std::string::npos) << text;

    // Replaces the correction file with a header line that the tool must refuse; the run still
    // exits 0.
    test::writeBytes(correctionFilePath(run.string()), "korimet-corrections 9\n");
    ASSERT_EQ(
        runCli("sheet " + quoted(run) + " --pdf " + quoted(pdf) + " 2>" + quoted(errors)).status,
        0);
    // Standard error must name the correction file's path.
    EXPECT_NE(readBytes(errors).find(correctionFilePath(run.string())), std::string::npos);
    text = output("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
    // With the corrections refused, the laps are printed as downloaded, so 0.4 shows up again.
    EXPECT_NE(text.find(formatLapTime(0.4)), std::string::npos) << text;
}

// The sheet is made in the language korimet-cli speaks: English under LANG=C, Japanese under
// a Japanese locale; the racer's memo is printed as written either way.
TEST_F(SheetCli, TheSheetIsInTheLocalesLanguage) {
    // Every check here needs pdftotext, so the skip comes before any run.
    if (!haveTool("pdftotext")) GTEST_SKIP() << "poppler-utils not installed";
    const auto japanese = [](const std::string& text) {
        const QString t = QString::fromStdString(text);
        // Looks at UTF-16 units in the CJK symbol and kana range U+3000 to U+30FF, the unified
        // ideographs U+4E00 to U+9FFF, and the half- and full-width forms U+FF00 to U+FFEF.
        return std::any_of(t.begin(), t.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) ||
                   (u >= 0xFF00 && u <= 0xFFEF);
        });
    };
    const fs::path pdf = dir.path() / "sheet.pdf";
    const struct {
        const char* lang;
        std::vector<std::string> words;
        bool onlyMemoJapanese;
    } cases[] = {
        {"C", {"Lap Sheet", "Car 07", "Best Difference", "Memo", "Consistency"}, true},
        {"ja_JP.UTF-8", {"ラップシート", "車番07", "ベスト差", "メモ", "安定度"}, false},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(runCliIn(c.lang, "sheet " + quoted(run) + " --compare " + quoted(other) +
                                       " --pdf " + quoted(pdf))
                      .status,
                  0)
            << c.lang;
        std::istringstream text(output("pdftotext -enc UTF-8 " + quoted(pdf) + " -"));
        std::string all;
        for (std::string line; std::getline(text, line);) {
            all += line + "\n";
            // Memo lines are recognised by words from the run's memo; they are exempt because the
            // memo is printed as written.
            const bool memo = line.find("雨上がり") != std::string::npos ||
                              line.find("二本目") != std::string::npos;
            // Under C, every line other than a memo line must contain no Japanese characters.
            if (c.onlyMemoJapanese && !memo) {
                EXPECT_FALSE(japanese(line)) << c.lang << ": " << line;
            }
        }
        for (const std::string& word : c.words)
            EXPECT_NE(all.find(word), std::string::npos) << c.lang << ": " << word << "\n" << all;
        EXPECT_NE(all.find("雨上がり、路面は半乾き。"), std::string::npos) << c.lang;
        // The first lap time must appear under either locale.
        EXPECT_NE(all.find(formatLapTime(data.laps[0])), std::string::npos) << c.lang;
    }
}

// A track day in a library of its own: car 7 twice (the second out of order on disk), car 12
// once, and car 7 the day before.
class DaySheetCli : public SheetCli {
  protected:
    void SetUp() override {
        // The base fixture's run files are made first; if its SetUp fails, this one stops before
        // building the library.
        ASSERT_NO_FATAL_FAILURE(SheetCli::SetUp());
        test::keepInLibrary(library, {2026, 12, 10, 14, 5, 0}, test::lapsAround(61.0, 22), "");
        test::keepInLibrary(library, {2026, 12, 10, 9, 0, 30}, test::lapsAround(62.0, 25),
                            "朝一、路面が冷たい\r\n二行目");
        test::keepInLibrary(library, {2026, 12, 10, 11, 0, 0}, test::lapsAround(70.0, 18, 12),
                            "car twelve");
        test::keepInLibrary(library, {2026, 12, 9, 16, 0, 0}, test::lapsAround(60.5, 20), "");
    }
    // Standard output of pdftotext as UTF-8 text.
    std::string pdfText(const fs::path& pdf) const {
        return output("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
    }
    int pages(const fs::path& pdf) const {
        std::smatch m;
        const std::string info = output("pdfinfo " + quoted(pdf));
        // Returns -1 when pdfinfo prints no Pages line, which never equals an expected count.
        return std::regex_search(info, m, std::regex("\nPages: +([0-9]+)\n")) ? std::stoi(m[1])
                                                                              : -1;
    }
    // Base-class members are initialised before this one, so dir already exists when library is
    // built from it.
    fs::path library = dir.path() / "runs";
};

TEST_F(DaySheetCli, APagePerCarOfTheDayOrOfTheCarAsked) {
    const fs::path pdf = dir.path() / "day.pdf";
    const std::string day = "sheet --day 2026-12-10 --library " + quoted(library);
    ASSERT_EQ(runCliIn("ja_JP.UTF-8", day + " --pdf " + quoted(pdf)).status, 0);
    ASSERT_TRUE(readBytes(pdf).starts_with("%PDF-"));
    if (!haveTool("pdftotext") || !haveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils missing";
    // Two cars ran on that day, so the PDF has two pages.
    EXPECT_EQ(pages(pdf), 2);
    std::string text = pdfText(pdf);
    for (const char* word : {"1日のシート", "車番07", "車番12", "2026-12-10", "09:00", "14:05",
                             "11:00", "朝一、路面が冷たい", "car twelve", "自己ベスト"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    }
    // The day sheet prints only the first line of a memo.
    EXPECT_EQ(text.find("二行目"), std::string::npos) << "only a memo's first line";
    // The personal best, from the day before, against the day's best.
    const LapData before = test::lapsAround(60.5, 20);
    // The personal best, taken from the earlier day's run and formatted by
    // shortLapTimeOrPlaceholder, is printed with that day's date in parentheses.
    EXPECT_NE(
        text.find(shortLapTimeOrPlaceholder(*viewRun(before).confirmedBest) + " (2026-12-09)"),
        std::string::npos)
        << text;

    // --car 12 narrows the sheet to one page, and car 07 must be absent from it.
    ASSERT_EQ(runCliIn("C", day + " --car 12 --pdf " + quoted(pdf)).status, 0);
    EXPECT_EQ(pages(pdf), 1);
    text = pdfText(pdf);
    for (const char* word : {"Day Sheet", "Car 12", "11:00", "car twelve"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
    EXPECT_EQ(text.find("Car 07"), std::string::npos) << text;
}

// Without --library the day comes from the library the window keeps, as runs finds it.
TEST_F(DaySheetCli, TheDefaultLibraryIsTheWindows) {
    // A fake HOME whose XDG data folder holds Korimet/runs as a link to the test library.
    const fs::path home = dir.path() / "home";
    const fs::path data = home / ".local" / "share";
    fs::create_directories(data / "Korimet");
    fs::create_symlink(library, data / "Korimet" / "runs");
    const fs::path pdf = dir.path() / "default.pdf";
    const std::string env = "HOME=" + quoted(home) +
                            " XDG_CONFIG_HOME=" + quoted(home / ".config") +
                            " XDG_DATA_HOME=" + quoted(data) + " ";
    // No LANG is forced here; the check is only that a PDF is written from the default library.
    ASSERT_EQ(test::runCommand(env + quoted(fs::path(KORIMET_CLI)) +
                               " sheet --day 2026-12-09 --pdf " + quoted(pdf))
                  .status,
              0);
    EXPECT_TRUE(readBytes(pdf).starts_with("%PDF-"));
    // A default library not made yet holds no runs: said as for any empty day.
    fs::remove(data / "Korimet" / "runs");
    const test::CliResult none = test::runCommand(
        "env -u LC_ALL -u LC_MESSAGES LANG=C " + env + quoted(fs::path(KORIMET_CLI)) +
        " sheet --day 2026-12-09 --pdf " + quoted(pdf) + " 2>&1 >/dev/null");
    // Exit status 1, as for a day with no runs, rather than 2.
    EXPECT_EQ(none.status, 1);
    // The message still names the absent library's path.
    EXPECT_EQ(none.out, "korimet-cli sheet: no runs on 2026-12-09 in the run library " +
                            (data / "Korimet" / "runs").string() + "\n");
}

// A day without runs says which day (and car) and exits 1; a library that cannot be read, or
// arguments that make no day's sheet, exit 2; an output there already stays as it was.
TEST_F(DaySheetCli, RefusalsNameTheDayTheCarOrTheFolderAndLeaveTheOutput) {
    const fs::path pdf = dir.path() / "kept.pdf";
    // Content that every case must leave exactly as it is.
    test::writeBytes(pdf.string(), "old sheet");
    const fs::path missing = dir.path() / "no-library";
    const std::string lib = " --library " + quoted(library) + " --pdf " + quoted(pdf);
    const struct {
        std::string args;
        int status;
        std::string english;
        std::string japanese;  // empty: not checked
    } cases[] = {
        {"--day 2026-12-11" + lib, 1,
         "no runs on 2026-12-11 in the run library " + library.string(),
         "2026-12-11 のランはラン一覧 " + library.string() + " にありません"},
        {"--day 2026-12-10 --car 3" + lib, 1,
         "no runs on 2026-12-10 of car 3 in the run library " + library.string(),
         "2026-12-10 の車番 3 のランはラン一覧 " + library.string() + " にありません"},
        {"--day 2026-12-10 --library " + quoted(missing) + " --pdf " + quoted(pdf), 2,
         "cannot read the folder: " + missing.string(), ""},
        {"--day 2026-02-30" + lib, 2, "wrong arguments: --day: 2026-02-30 is not a date YYYY-MM-DD",
         "引数が正しくありません: --day: 2026-02-30 は YYYY-MM-DD の日付ではありません"},
        {quoted(run) + " --day 2026-12-10" + lib, 2, "give FILE.krt or --day, not both", ""},
        {"--day 2026-12-10 --library " + quoted(library), 2, "--pdf is missing", ""},
        {"--day 2026-12-10 --png " + quoted(dir.path() / "c.png") + lib, 2,
         "--png does not go with --day", ""},
        {"--day 2026-12-10 --compare " + quoted(other) + lib, 2, "--compare does not go with --day",
         ""},
        {quoted(run) + " --car 7 --pdf " + quoted(pdf), 2, "--car goes with --day only", ""},
        {quoted(run) + lib, 2, "--library goes with --day only", ""},
        {"--day 2026-12-10 --car 256" + lib, 2,
         "wrong arguments: --car: 256 is not a whole number from 0 to 255", ""},
    };
    const std::set<std::string> before = entries(dir.path());
    // The messages are checked with grep in the pipeline; the status is checked in a separate run
    // below.
    for (const auto& c : cases) {
        for (const auto& [lang, said] :
             {std::pair{"C", c.english}, std::pair{"ja_JP.UTF-8", c.japanese}}) {
            const test::CliResult r =
                runCliIn(lang, "sheet " + c.args + " 2>&1 >/dev/null | grep -v '^QStandardPaths'");
            if (!said.empty()) {
                // Only the first line is compared, and it must begin with the expected message.
                // With no newline at all, find returns npos and npos + 1 wraps to 0, so the
                // substring is empty and the check fails.
                EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1).find("korimet-cli sheet: " + said),
                          0u)
                    << lang << " " << c.args << ": " << r.out;
            }
        }
        EXPECT_EQ(runCli("sheet " + c.args + " 2>/dev/null").status, c.status) << c.args;
        // Even a refusal on a later argument must leave the old sheet untouched.
        EXPECT_EQ(readBytes(pdf), "old sheet") << c.args;
        EXPECT_EQ(entries(dir.path()), before) << c.args;
    }
}

}  // namespace
}  // namespace korimet
