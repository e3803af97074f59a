#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "corrections/correction_file.h"
#include "corrections/lap_corrections.h"
#include "files/data_file.h"
#include "library/export/season_export.h"
#include "library/export/season_workbook.h"
#include "library/run_library.h"
#include "support/files.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;

// What memos hold that trips CSV writers and spreadsheets: separators, quotes, line breaks,
// a leading sign or '=' that a spreadsheet takes for a formula, an escape-like text, and
// Japanese and symbols across CP932's sets (NEC and IBM extensions, half-width kana).
const std::vector<std::string> kMemoPieces = {
    ",",   ";",  "\"", "\"\"",       "\n", "\r\n", "\t",  "=",   "+",       "-",  "@",
    " ",   "'",  "a",  "Z",          "0",  "1.5",  "1,5", "3/4", "_x0041_", "\\", "¥",
    "～",  "〜", "―",  "－",         "髙", "﨑",   "①",   "Ⅻ",   "㈱",      "∑",  "≒",
    "ｱｲｳ", "ﾞ",  "ー", "タイヤ交換", "雨", "♪",    "※",   "№"};

// Memos as racers write them, for the reader that guesses a CSV file's separator from its
// data (Gnumeric, where a spreadsheet such as Excel takes the locale's list separator): the
// random pieces above can tip its guess to a comma, inside quoted memos or not.
const std::vector<std::string> kRealisticMemos = {"",
                                                  "朝一。路面が冷えていてグリップが低い",
                                                  "タイヤ内圧 -0.1, 前後とも",
                                                  "- ギア比変更 (F 26T)",
                                                  "昼前。ベスト更新\r\n次は \"ソフト\" を試す",
                                                  "=1コーナー早めにイン",
                                                  "最終枠。少し雨; 路面 14℃",
                                                  "new tyres, 1.5 bar"};

std::string randomMemo(std::mt19937& random, bool realistic) {
    if (realistic) return kRealisticMemos[random() % kRealisticMemos.size()];
    std::string memo;
    const int pieces = static_cast<int>(random() % 12);
    for (int i = 0; i < pieces; ++i) {
        const std::string piece = kMemoPieces[random() % kMemoPieces.size()];
        // Only what a run file can hold: the writer refuses the rest.
        if (writeDataFileBytes(LapData{}, memo + piece)) memo += piece;
    }
    return memo;
}

LapData randomRun(std::mt19937& random) {
    LapData d;
    d.carId = static_cast<std::uint8_t>(random() % 256);
    d.lapCount = static_cast<std::uint8_t>(random() % 61);
    d.targetTime = random() % 4 == 0 ? kNoTargetTime : 5.0 + (random() % 6000) / 100.0;
    d.raceMinutes = static_cast<std::uint8_t>(random() % 31);
    const double pace = 5.0 + (random() % 9000) / 100.0;
    for (std::size_t i = 0; i < d.laps.size(); ++i) {
        double lap = pace + static_cast<double>(random() % 300) / 100.0;
        // Now and then a double press or a missed one, which the suspect rules flag.
        if (random() % 15 == 0) lap = 0.3 + (random() % 50) / 100.0;
        if (random() % 20 == 0) lap = pace * 2.0;
        d.laps[i] = static_cast<double>(static_cast<long>(lap * 100.0 + 0.5)) / 100.0;
    }
    return d;
}

// A library of random runs over a season, some corrected, one kept twice with another memo,
// one unreadable, one whose name is not UTF-8.
void makeLibrary(const fs::path& library, unsigned seed, int runs, bool realistic) {
    std::mt19937 random(seed);
    for (int i = 0; i < runs; ++i) {
        const LapData d = randomRun(random);
        const LocalTime when{2026,
                             3 + static_cast<int>(random() % 9),
                             1 + static_cast<int>(random() % 28),
                             8 + static_cast<int>(random() % 10),
                             static_cast<int>(random() % 60),
                             static_cast<int>(random() % 60)};
        const fs::path path = library / libraryNameCandidates(when, d.carId)(1);
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(saveDataFile(path.string(), d, randomMemo(random, realistic)).ok) << path;
        if (d.lapCount >= 3 && random() % 3 == 0) {
            RunCorrections corrections(d);
            const int lap = static_cast<int>(random() % d.lapCount);
            corrections.apply(
                {random() % 2 == 0 ? CorrectionKind::Split : CorrectionKind::LeaveOut, lap});
            if (lap + 1 < d.lapCount) corrections.apply({CorrectionKind::MergeIntoNext, lap});
            ASSERT_FALSE(saveCorrections(path.string(), corrections)) << path;
        }
        if (i == 0) {
            const fs::path version = path.parent_path() / (path.stem().string() + "-2.krt");
            ASSERT_TRUE(saveDataFile(version.string(), d, "another memo, \"quoted\"").ok);
        }
    }
    test::writeBytes(library / "2026-05-05" / "093000-car01.krt", "not a run\n");
    fs::create_directories(library / "imported");
    ASSERT_TRUE(saveDataFile((library / "imported" / "run\xff\xfe.krt").string(), randomRun(random),
                             "名前が UTF-8 でない")
                    .ok);
}

// Every export of random libraries, read back by Python's csv module, openpyxl and (for a
// library of racers' memos) Gnumeric, gives every value `runs --json` gives
// (tests/exports/check_exports.py says how).
TEST(SeasonExport, EveryExportReadsBackAsTheJsonListing) {
    const struct {
        unsigned seed;
        int runs;
        bool gnumeric;
    } libraries[] = {{20261213, 40, false}, {7, 25, false}, {31, 60, false}, {5, 40, true}};
    for (const auto& l : libraries) {
        test::TempDir dir;
        const fs::path library = dir.path() / "runs";
        makeLibrary(library, l.seed, l.runs, l.gnumeric);
        const test::CliResult checked = test::runCommand(
            std::string(KORIMET_SYSTEM_PYTHON) + " " + test::quoted(KORIMET_EXPORT_CHECK) + " " +
            test::quoted(KORIMET_CLI) + " " + test::quoted(library) + " " +
            test::quoted(dir.path()) + (l.gnumeric ? " --gnumeric" : "") + " 2>&1");
        EXPECT_EQ(checked.status, 0) << "seed " << l.seed << ":\n" << checked.out;
    }
}

// A field is quoted only when it has to be, and a spreadsheet's dialect keeps text that would
// start a formula as text.
TEST(SeasonExport, CsvQuotingAndFormulaGuard) {
    ExportRow row(3);
    row[0].kind = ExportCell::Kind::Text;
    row[1].kind = ExportCell::Kind::Number;
    row[1].number = 52.13;
    row[2].kind = ExportCell::Kind::Text;
    const struct {
        std::string memo;
        std::string plain;
        std::string spreadsheet;  // with ';' and decimal commas
    } cases[] = {
        {"plain", "plain,52.13,x\n", "plain;52,13;x\r\n"},
        {"a,b", "\"a,b\",52.13,x\n", "a,b;52,13;x\r\n"},
        {"a;b", "a;b,52.13,x\n", "\"a;b\";52,13;x\r\n"},
        {"say \"hi\"", "\"say \"\"hi\"\"\",52.13,x\n", "\"say \"\"hi\"\"\";52,13;x\r\n"},
        {"two\nlines", "\"two\nlines\",52.13,x\n", "\"two\nlines\";52,13;x\r\n"},
        {"=1+2", "=1+2,52.13,x\n", "'=1+2;52,13;x\r\n"},
        {"- new tyres", "- new tyres,52.13,x\n", "'- new tyres;52,13;x\r\n"},
        {"@home", "@home,52.13,x\n", "'@home;52,13;x\r\n"},
        {"'90s", "'90s,52.13,x\n", "''90s;52,13;x\r\n"},
        {"1-2", "1-2,52.13,x\n", "1-2;52,13;x\r\n"},
        {"", ",52.13,x\n", ";52,13;x\r\n"},
    };
    for (const auto& c : cases) {
        row[0].text = c.memo;
        row[2].text = "x";
        std::string plain;
        appendCsvRow(plain, row, plainCsv());
        EXPECT_EQ(plain, c.plain) << c.memo;
        std::string spreadsheet;
        appendCsvRow(spreadsheet, row, spreadsheetCsv(','));
        EXPECT_EQ(spreadsheet, c.spreadsheet) << c.memo;
    }
}

// A spreadsheet double-clicked open in each locale reads the file right.
TEST(SeasonExport, DialectFollowsTheLocale) {
    const struct {
        const char* locale;
        char separator;
        char decimal;
    } locales[] = {{"ja_JP.UTF-8", ',', '.'},
                   {"en_US.UTF-8", ',', '.'},
                   {"de_DE.UTF-8", ';', ','},
                   {"fr_FR.UTF-8", ';', ','},
                   {"C", ',', '.'}};
    for (const auto& l : locales) {
        const CsvDialect d = spreadsheetCsv(decimalSeparatorOf(l.locale));
        EXPECT_EQ(d.separator, l.separator) << l.locale << " (made by scripts/bootstrap?)";
        EXPECT_EQ(d.decimal, l.decimal) << l.locale;
        EXPECT_TRUE(d.byteOrderMark && d.crlf && d.forSpreadsheet) << l.locale;
    }
    const CsvDialect plain = plainCsv();
    EXPECT_EQ(plain.separator, ',');
    EXPECT_EQ(plain.decimal, '.');
    EXPECT_FALSE(plain.byteOrderMark || plain.crlf || plain.forSpreadsheet);
    EXPECT_EQ(decimalSeparatorOf("xx_NOWHERE.UTF-8"), '.');
}

// Numbers as the shortest text that reads back the same double, in either decimal mark.
TEST(SeasonExport, NumbersReadBackExactly) {
    std::mt19937 random(11);
    for (int i = 0; i < 2000; ++i) {
        const double value = static_cast<double>(random() % 6553600) / 10000.0 - 100.0;
        const std::string text = numberText(value);
        EXPECT_EQ(std::stod(text), value) << text;
        std::string comma = numberText(value, ',');
        EXPECT_EQ(comma.find('.'), std::string::npos) << comma;
        for (char& c : comma)
            if (c == ',') c = '.';
        EXPECT_EQ(comma, text);
    }
}

// The workbook takes its name only whole: a disk that fills while it is written (a file-size
// limit in a child process stands in for it) leaves the file that had the name as it was and
// nothing of the workbook's own behind; a folder under the name is left alone.
TEST(SeasonExport, AWorkbookNeverLeavesAHalfWrittenFile) {
    test::TempDir dir;
    const fs::path library = dir.path() / "runs";
    makeLibrary(library, 3, 60, false);
    const fs::path out = dir.path() / "out";
    const fs::path scratch = dir.path() / "scratch";
    fs::create_directories(out);
    fs::create_directories(scratch);
    const fs::path target = out / "season.xlsx";
    test::writeBytes(target, "the season before");
    const auto writeWorkbook = [&](const fs::path& path) {
        SeasonWorkbook book;
        const LibraryListing listing = scanLibrary(library.string());
        for (const LibraryEntry& e : listing.entries)
            book.add(e, wholeMemoOf(library.string(), e), "");
        return book.write(path.string());
    };
    const struct {
        rlim_t limit;
        bool written;
    } cases[] = {{512, false}, {8 * 1024, false}, {RLIM_INFINITY, true}};
    for (const auto& c : cases) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("TMPDIR", scratch.c_str(), 1);
            if (c.limit != RLIM_INFINITY && !test::limitFileSize(c.limit)) ::_exit(9);
            ::_exit(static_cast<int>(writeWorkbook(target).status));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << c.limit;
        EXPECT_EQ(WEXITSTATUS(status) == 0, c.written) << c.limit << ": " << WEXITSTATUS(status);
        if (!c.written) {
            EXPECT_EQ(test::readBytes(target), "the season before") << c.limit;
        }
        EXPECT_TRUE(fs::is_empty(scratch)) << c.limit;
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1)
            << c.limit;
    }
    EXPECT_EQ(test::readBytes(target).substr(0, 2), "PK");  // a zip: the workbook
    const WorkbookWritten folder = writeWorkbook(out);
    EXPECT_EQ(folder.status, WorkbookWritten::Status::OutputFailed);
    EXPECT_TRUE(fs::is_directory(out));
}

}  // namespace
}  // namespace korimet
