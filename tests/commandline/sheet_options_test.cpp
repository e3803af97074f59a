/*
 * Checks the sheet command's words both ways. Any SheetRequest turned into words by sheetArguments
 * must parse back into an equal request with no problem, and each list of wrong words must give
 * one exact English problem text. Both tests go through readSheetWords. It binds the options into
 * a fresh CLI::App and parses. Only when the parse succeeds does it run sheetRequestProblem on the
 * filled request; a CLI::ParseError is turned into text by problemText instead.
 */
#include "commandline/sheet_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "commandline/parse_problem.h"

namespace korimet::cli {
namespace {

// problem is filled from one of two places and never both: the combination check after a good
// parse, or the parse error's text, since a throw skips the check.
struct Read {
    SheetRequest request;
    std::string problem;  // empty when the words make a request that can be drawn
};

// The words read as the renderer reads them.
Read readSheetWords(std::vector<std::string> words) {
    // English texts, so the problem strings compared below are matched against the English
    // wording.
    const Texts english(Language::English);
    Read read;
    CLI::App app;
    addSheetOptions(app, read.request, english);
    std::reverse(words.begin(), words.end());  // CLI11 takes them last first
    try {
        app.parse(words);
        // Runs only when parse returned normally; an empty result here is what the round-trip test
        // requires of every row.
        read.problem = sheetRequestProblem(read.request, english);
    } catch (const CLI::ParseError& e) {
        read.problem = problemText(e, english);
    }
    return read;
}

TEST(SheetOptions, TheRendererReadsBackWhatTheVerbHandsOn) {
    // The rows cover run files with one or both outputs, the width bounds, and day sheets with car
    // 0 and 255, the two ends the --car check accepts. Names starting with dashes, a bare "--" or
    // "-", and values holding '=' or quotes must come back unchanged, so sheetArguments has to
    // write them in a form the parser reads as values rather than options.
    const SheetRequest requests[] = {
        {"run.krt", "sheet.pdf", "", "", 0, "", std::nullopt, std::nullopt},
        {"run.krt", "", "chart.png", "other.krt", 640, "", std::nullopt, std::nullopt},
        {"run.krt", "sheet.pdf", "chart.png", "", kMinPictureWidth, "", std::nullopt, std::nullopt},
        // Names that look like options, or hold what an option would be split at.
        {"-run.krt", "-sheet.pdf", "--png", "--compare=other.krt", kMaxPictureWidth, "",
         std::nullopt, std::nullopt},
        {"--", "-", "a=b.png", "--width", 0, "", std::nullopt, std::nullopt},
        {"雨 上がり.krt", "\"quoted\" sheet.pdf", "", "比較 'two'.krt", 0, "", std::nullopt,
         std::nullopt},
        // A day's sheet: no run, and a library whose name looks like an option.
        {"", "day.pdf", "", "", 0, "2026-12-10", std::nullopt, std::nullopt},
        {"", "-", "", "", 0, "2024-02-29", 0, "--runs folder"},
        {"", "day.pdf", "", "", 0, "2026-12-10", 255, "ラン 一覧"},
    };
    for (const SheetRequest& request : requests) {
        const Read read = readSheetWords(sheetArguments(request));
        // The file and day are streamed so a failing row can be told apart.
        EXPECT_EQ(read.problem, "") << request.file << request.day;
        EXPECT_EQ(read.request, request) << request.file << request.day;
    }
}

// An empty expected text means the words must be accepted. For example, --width 8000 passes while
// 199 and 8001 fail, so the accepted range is 200 to 8000 inclusive.
TEST(SheetOptions, WrongWordsAreNamedAsTheVerbNamesThem) {
    const struct {
        std::vector<std::string> words;
        std::string problem;
    } cases[] = {
        {{"run.krt"}, "--pdf / --png is missing"},
        {{"run.krt", "--pdf", "a.pdf", "--width", "800"}, "--png is missing"},
        {{"--pdf", "a.pdf"}, "FILE.krt is missing"},
        {{"run.krt", "--pdf"}, "--pdf needs one value"},
        {{"run.krt", "--pdf", "a.pdf", "--pdf", "b.pdf"}, "--pdf is given more than once"},
        {{"run.krt", "other.krt", "--pdf", "a.pdf"}, "unexpected argument: other.krt"},
        {{"run.krt", "--png", "a.png", "--width", "199"},
         "wrong arguments: --width: 199 is not a whole number from 200 to 8000"},
        {{"run.krt", "--png", "a.png", "--width", "8001"},
         "wrong arguments: --width: 8001 is not a whole number from 200 to 8000"},
        {{"run.krt", "--png", "a.png", "--width", "12x"},
         "wrong arguments: --width: 12x is not a whole number from 200 to 8000"},
        {{"run.krt", "--png", "a.png", "--width", "8000"}, ""},
        {{"--day", "2026-12-10", "--pdf", "a.pdf"}, ""},
        {{"--day", "2026-12-10", "--car", "7", "--library", "runs", "--pdf", "a.pdf"}, ""},
        {{"--day", "2026-12-10", "--pdf", "a.pdf", "--library", ""}, "--library needs one value"},
        {{"--day", "2026-12-10"}, "--pdf is missing"},
        {{"--day", "2026-12-32", "--pdf", "a.pdf"},
         "wrong arguments: --day: 2026-12-32 is not a date YYYY-MM-DD"},
        {{"--day", "10.12.2026", "--pdf", "a.pdf"},
         "wrong arguments: --day: 10.12.2026 is not a date YYYY-MM-DD"},
        {{"run.krt", "--day", "2026-12-10", "--pdf", "a.pdf"}, "give FILE.krt or --day, not both"},
        {{"--day", "2026-12-10", "--pdf", "a.pdf", "--png", "a.png"},
         "--png does not go with --day"},
        {{"--day", "2026-12-10", "--pdf", "a.pdf", "--compare", "b.krt"},
         "--compare does not go with --day"},
        {{"run.krt", "--pdf", "a.pdf", "--car", "7"}, "--car goes with --day only"},
        {{"run.krt", "--pdf", "a.pdf", "--library", "runs"}, "--library goes with --day only"},
        {{"--day", "2026-12-10", "--pdf", "a.pdf", "--car", "256"},
         "wrong arguments: --car: 256 is not a whole number from 0 to 255"},
    };
    for (const auto& c : cases) {
        std::string words;
        // The words are joined with spaces only to label a failing case.
        for (const std::string& w : c.words) words += w + " ";
        EXPECT_EQ(readSheetWords(c.words).problem, c.problem) << words;
    }
}

}  // namespace
}  // namespace korimet::cli
