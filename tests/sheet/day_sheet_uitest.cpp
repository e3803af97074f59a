#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/ui/ui_language.h"
#include "common/ui/ui_text.h"
#include "sheet/day_sheet.h"
#include "sheet/ui/sheet_renderer.h"
#include "support/frames.h"
#include "support/shown_texts.h"
#include "support/temp_dir.h"
#include "support/track_day.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;

constexpr LocalTime kDay{2026, 12, 10, 0, 0, 0};

bool havePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

QString pdfText(const QByteArray& pdf) {
    QTemporaryDir dir;
    QFile file(dir.filePath("day.pdf"));
    if (!file.open(QIODevice::WriteOnly)) return {};
    file.write(pdf);
    file.close();
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", file.fileName(), "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pages(const QByteArray& pdf) { return pdf.count("/Type /Page") - pdf.count("/Type /Pages"); }

// Every word a day sheet puts on the page but the racers' memos.
std::vector<std::string> wordsOf(const DaySheet& s) {
    std::vector<std::string> words = {s.title,       s.trendCaption,         s.tableCaption,
                                      s.memoCaption, s.memoContinuedCaption, s.noMemoText};
    for (const SheetField& f : s.header) words.insert(words.end(), {f.caption, f.value});
    words.insert(words.end(), s.columns.begin(), s.columns.end());
    words.insert(words.end(), s.seriesNames.begin(), s.seriesNames.end());
    for (const DaySheetRun& run : s.runs)
        words.insert(words.end(), run.cells.begin(), run.cells.end());
    return words;
}

// A busy day in the window's language: twelve runs of sixty laps, long first lines of memos,
// a personal best from the day before.
class BusyDay : public ::testing::Test {
  protected:
    void TearDown() override { applyLanguage(QStringLiteral("none")); }
    std::vector<DaySheet> sheetsIn(const char* language) {
        applyLanguage(QString::fromUtf8(language));
        const bool english = std::string(language) == "en";
        test::keepBusyDay(library, kDay, english);
        test::keepInLibrary(library, {2026, 12, 9, 15, 0, 0}, test::lapsAround(60.5, 20), "");
        const LibraryListing listing = scanLibrary(library.string());
        EXPECT_TRUE(listing.ok);
        return buildDaySheets(listing.entries, dayOf(kDay), std::nullopt, uiWording());
    }
    test::TempDir dir;
    fs::path library = dir.path() / "runs";
};

// Nothing on a busy day's page is wider than its place, in either language, on either paper;
// the whole day is on one page, every memo's first line whole in it.
TEST_F(BusyDay, EveryTextFitsItsPlaceAndTheDayFitsOnePage) {
    for (const char* language : {"ja", "en"}) {
        const std::vector<DaySheet> sheets = sheetsIn(language);
        ASSERT_EQ(sheets.size(), 1u) << language;
        const DaySheet& sheet = sheets[0];
        ASSERT_EQ(sheet.runs.size(), 12u);
        EXPECT_EQ(sheet.runs[0].cells[static_cast<std::size_t>(DayColumn::BestThree)].substr(8),
                  " (10-12)");
        if (std::string(language) == "en") {
            std::vector<std::string> japanese;
            for (const std::string& w : wordsOf(sheet))
                if (test::holdsJapanese(QString::fromStdString(w))) japanese.push_back(w);
            EXPECT_EQ(japanese, std::vector<std::string>{});
        }
        for (Paper paper : {Paper::A4, Paper::Letter}) {
            const char* size = paper == Paper::A4 ? "A4" : "Letter";
            EXPECT_EQ(daySheetTextsCut(sheet, paper), QStringList{}) << language << " " << size;
            const SheetBytes pdf = daySheetPdfBytes(sheets, paper);
            ASSERT_TRUE(pdf) << language << " " << size;
            EXPECT_EQ(pages(pdf.bytes), 1) << language << " " << size;
            if (!havePdfToText()) continue;
            // pdftotext breaks a wrapped line where the page does: compare without breaks.
            const QString text = pdfText(pdf.bytes).remove(QLatin1Char('\n')).remove(' ');
            for (const DaySheetRun& run : sheet.runs) {
                EXPECT_TRUE(text.contains(QString::fromStdString(run.memo).remove(' ')))
                    << language << " " << size << ": " << run.memo;
                for (const std::string& cell : run.cells)
                    EXPECT_TRUE(text.contains(QString::fromStdString(cell).remove(' ')))
                        << language << " " << size << ": " << cell;
            }
            for (const SheetField& f : sheet.header)
                EXPECT_TRUE(text.contains(QString::fromStdString(f.value).remove(' ')))
                    << language << " " << size << ": " << f.value;
        }
        fs::remove_all(library);
    }
}

// The check sees a heading too wide for its column, and a memo too long for any page goes on
// over the next one whole rather than being cut.
TEST_F(BusyDay, TheCheckSeesACutAndALongerDayGoesOnOverTheNextPage) {
    std::vector<DaySheet> sheets = sheetsIn("ja");
    ASSERT_EQ(sheets.size(), 1u);
    DaySheet wide = sheets[0];
    wide.columns[static_cast<std::size_t>(DayColumn::Laps)] = std::string(30, 'W');
    EXPECT_EQ(daySheetTextsCut(wide, Paper::A4), QStringList{QString(30, 'W')});

    for (DaySheetRun& run : sheets[0].runs) {
        std::string longer;
        for (int i = 0; i < 6; ++i) longer += run.memo + " ";
        run.memo = longer + "end of memo";
    }
    const SheetBytes pdf = daySheetPdfBytes(sheets, Paper::A4);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pages(pdf.bytes), 2);
    if (!havePdfToText()) return;
    EXPECT_EQ(pdfText(pdf.bytes).count(QStringLiteral("end of memo")), 12);
}

// Several cars: a page each, in the order of their numbers.
TEST_F(BusyDay, EachCarHasAPageOfItsOwn) {
    test::keepInLibrary(library, {2026, 12, 10, 10, 0, 0}, test::lapsAround(70.0, 10, 3), "");
    test::keepInLibrary(library, {2026, 12, 10, 11, 0, 0}, test::lapsAround(65.0, 12, 12), "");
    std::vector<DaySheet> sheets = sheetsIn("ja");
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].car, 3);
    EXPECT_EQ(sheets[1].car, 7);
    EXPECT_EQ(sheets[2].car, 12);
    const SheetBytes pdf = daySheetPdfBytes(sheets, Paper::A4);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pages(pdf.bytes), 3);
}

}  // namespace
}  // namespace korimet
