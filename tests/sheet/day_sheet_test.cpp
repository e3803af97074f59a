/*
 * Tests the day sheet in four parts: reading and writing day texts, suggesting file names,
 * building pages from a run library, and laying out a day page. The library tests write runs with
 * test::keepInLibrary into a fresh temporary directory, scan it with scanLibrary, and pass the
 * listing to buildDaySheets together with a day and an optional car. That call must return one
 * DaySheet per car in car-number order, with rows in time order and a header that compares the
 * day's best with the best from any day. The layout test checks that title, header, chart, table
 * and memo follow one another down the page.
 */
#include "sheet/day_sheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "corrections/run_view.h"
#include "lapdata/lap_time.h"
#include "sheet/sheet_texts.h"
#include "support/frames.h"
#include "support/temp_dir.h"
#include "support/track_day.h"

namespace korimet {
namespace {

namespace fs = std::filesystem;
using test::runWithLaps;

// The table mixes real days with leap-year edges (2024 and 2000 are leap years, 2026 and 1900 are
// not), out-of-range months and days, year zero, one-digit fields, other separators, extra leading
// or trailing characters and the empty string. Every malformed text must give nullopt, never a
// clamped or rolled-over day.
TEST(SheetDay, ReadsOnlyDaysOfTheCalendar) {
    const struct {
        const char* text;
        std::optional<SheetDay> day;
    } cases[] = {
        {"2026-12-10", SheetDay{2026, 12, 10}},
        {"2024-02-29", SheetDay{2024, 2, 29}},
        {"2000-02-29", SheetDay{2000, 2, 29}},
        {"2026-01-31", SheetDay{2026, 1, 31}},
        {"2026-02-29", std::nullopt},
        {"1900-02-29", std::nullopt},
        {"2026-04-31", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-00-10", std::nullopt},
        {"2026-12-00", std::nullopt},
        {"0000-01-01", std::nullopt},
        {"2026-1-5", std::nullopt},
        {"2026/12/10", std::nullopt},
        {"2026-12-10x", std::nullopt},
        {"+026-12-10", std::nullopt},
        {"2026-12-1 ", std::nullopt},
        {"", std::nullopt},
    };
    // Each failure carries the input text, so the message names the string that broke.
    for (const auto& c : cases) EXPECT_EQ(parseSheetDay(c.text), c.day) << c.text;
}

// Every day of the calendar reads back from its text; the day after the last of a month never
// reads as a day.
TEST(SheetDay, EveryDayReadsBackFromItsText) {
    // A fixed seed makes the 3000 draws the same on every run, so a failure can be reproduced.
    std::mt19937 random(1210);
    std::uniform_int_distribution<int> year(1, 9999);
    std::uniform_int_distribution<int> month(1, 12);
    // Days are drawn up to 31 for every month, so some draws are not calendar days; those do not
    // parse and are skipped.
    std::uniform_int_distribution<int> day(1, 31);
    int days = 0;
    for (int i = 0; i < 3000; ++i) {
        const SheetDay d{year(random), month(random), day(random)};
        const auto read = parseSheetDay(sheetDayText(d));
        if (!read) continue;  // the 31st of a short month, say
        ++days;
        EXPECT_EQ(*read, d) << sheetDayText(d);
        // The next day either reads back as itself or is no day of that month.
        const SheetDay next{d.year, d.month, d.day + 1};
        // When the following day parses at all, it must read back as exactly that day. An overflow
        // such as April 31 therefore never turns into May 1, and day 32 is not tried.
        if (next.day <= 31 && parseSheetDay(sheetDayText(next))) {
            EXPECT_EQ(*parseSheetDay(sheetDayText(next)), next);
        }
    }
    // About 98% of uniform draws are real days, because a month averages about 30.4 of the 31 days
    // drawn. More than 2500 of 3000 shows that the loop is not passing by skipping most of its
    // input.
    EXPECT_GT(days, 2500);
}

TEST(SheetDay, NamesForOneCarOrTheWholeDay) {
    // The car is padded to two digits ("car07"); with no car the name has no car part at all.
    EXPECT_EQ(suggestedDaySheetFileName({2026, 12, 10}, 7, ".pdf"), "2026-12-10_car07_day.pdf");
    EXPECT_EQ(suggestedDaySheetFileName({2026, 1, 2}, std::nullopt, ".pdf"), "2026-01-02_day.pdf");
    // Only the date is kept, even at the last second of the day.
    EXPECT_EQ(dayOf({2026, 12, 10, 23, 59, 59}), (SheetDay{2026, 12, 10}));
}

// Each test gets its own temporary directory, so runs from one test never reach another's listing.
class DaySheetLibrary : public ::testing::Test {
  protected:
    // A failed scan fails the test without stopping it, and whatever entries were found are still
    // returned.
    std::vector<LibraryEntry> listing() const {
        const LibraryListing l = scanLibrary(library.string());
        EXPECT_TRUE(l.ok);
        return l.entries;
    }
    // Gathers one column's text from every row in sheet order, so a comparison checks both the
    // values and the row order.
    std::vector<std::string> column(const DaySheet& sheet, DayColumn c) const {
        std::vector<std::string> cells;
        for (const DaySheetRun& run : sheet.runs)
            cells.push_back(run.cells[static_cast<std::size_t>(c)]);
        return cells;
    }
    test::TempDir dir;
    // This depends on dir being declared first, because members are initialised in declaration
    // order.
    fs::path library = dir.path() / "runs";
};

TEST_F(DaySheetLibrary, OnePagePerCarOfTheDayTheRunsInTheirOrder) {
    // Two runs of car 7 on the same day; the one stored at 09:00:30 has the laps 62.0, 61.2, 61.8
    // and 63.0.
    const LapData early = runWithLaps({62.0, 61.2, 61.8, 63.0}, 61.5, 0, 7);
    const LapData late = runWithLaps({60.9, 61.1, 60.7}, 61.5, 0, 7);
    // This earlier-day run holds car 7's best lap of all, 60.2, which the header must find as the
    // personal best.
    const LapData yesterday = runWithLaps({60.2, 60.5}, 61.5, 0, 7);
    const LapData otherCar = runWithLaps({70.0, 71.0}, kNoTargetTime, 0, 12);
    // The later run is stored first, so the row order must come from the times and not from the
    // order of storage.
    test::keepInLibrary(library, {2026, 12, 10, 14, 5, 0}, late, "");
    // A two-line memo with CRLF line ends; only its first line may reach the row.
    test::keepInLibrary(library, {2026, 12, 10, 9, 0, 30}, early, "朝一\r\n二行目");
    test::keepInLibrary(library, {2026, 12, 9, 16, 0, 0}, yesterday, "前日");
    test::keepInLibrary(library, {2026, 12, 10, 11, 0, 0}, otherCar, "");
    // Not a run: never a row, never a page.
    fs::create_directories(library / "2026-12-10");
    // The name has the library's run shape but the contents are not a run; the file must give
    // neither a row nor a page.
    std::ofstream(library / "2026-12-10" / "120000-car07.krt") << "not a run";

    const std::vector<LibraryEntry> all = listing();
    // Without a car filter every car of the day gets a page, sorted by number: 7, then 12.
    const std::vector<DaySheet> sheets = buildDaySheets(all, {2026, 12, 10}, std::nullopt);
    ASSERT_EQ(sheets.size(), 2u);
    const DaySheet& seven = sheets[0];
    EXPECT_EQ(seven.car, 7);
    EXPECT_EQ(sheets[1].car, 12);
    EXPECT_EQ(seven.title, "1日のシート  車番07  2026-12-10");

    const RunStatistics e = viewRun(early).statistics;
    const RunStatistics l = viewRun(late).statistics;
    // Times are shown to the minute, so 09:00:30 reads "09:00".
    EXPECT_EQ(column(seven, DayColumn::Time), (std::vector<std::string>{"09:00", "14:05"}));
    EXPECT_EQ(column(seven, DayColumn::Laps), (std::vector<std::string>{"4", "3"}));
    EXPECT_EQ(column(seven, DayColumn::Best),
              (std::vector<std::string>{shortLapTimeOrPlaceholder(e.best),
                                        shortLapTimeOrPlaceholder(l.best)}));
    EXPECT_EQ(column(seven, DayColumn::Average),
              (std::vector<std::string>{shortLapTimeOrPlaceholder(e.average),
                                        shortLapTimeOrPlaceholder(l.average)}));
    EXPECT_EQ(column(seven, DayColumn::Worst),
              (std::vector<std::string>{shortLapTimeOrPlaceholder(e.worst),
                                        shortLapTimeOrPlaceholder(l.worst)}));
    // Laps 1-3 add up to 185.0, against 186.0 for laps 2-4, so the first three win and the cell
    // names them "(1-3)".
    EXPECT_EQ(seven.runs[0].cells[static_cast<std::size_t>(DayColumn::BestThree)],
              shortLapTimeOrPlaceholder(61.2 + 61.8 + 62.0) + " (1-3)");
    EXPECT_EQ(column(seven, DayColumn::Suspect), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(column(seven, DayColumn::Corrections), (std::vector<std::string>{"0", "0"}));
    // The memo's first line only.
    EXPECT_EQ(seven.runs[0].memo, "朝一");
    EXPECT_EQ(seven.runs[1].memo, "");

    // The day's best against the personal best, which the day before holds.
    const std::vector<SheetField> header = {
        {texts::kCarCaption, "07"},
        {texts::kDayCaption, "2026-12-10"},
        {texts::kRunCountCaption, "2"},
        {texts::kDayLapsCaption, "7"},
        {texts::kDayBestCaption, shortLapTimeOrPlaceholder(60.7)},
        {texts::kPersonalBestCaption, shortLapTimeOrPlaceholder(60.2) + " (2026-12-09)"},
        {texts::kPersonalBestDifferenceCaption, "+0.50"},
    };
    // The day's best is 60.7, the late run's third lap. Two runs give 4 + 3 = 7 laps. 60.7 - 60.2
    // gives the signed difference +0.50 against the best of the day before.
    EXPECT_EQ(seven.header, header);
    ASSERT_EQ(seven.trend.size(), 2u);
    // Each trend row holds best, average and the personal best repeated, so the personal best
    // draws as a flat line.
    EXPECT_EQ(seven.trend[0], (ChartRow{"09:00", {e.best, e.average, 60.2}}));
    EXPECT_EQ(seven.trend[1], (ChartRow{"14:05", {l.best, l.average, 60.2}}));
    EXPECT_EQ(seven.seriesNames,
              (std::vector<std::string>{
                  texts::kBestCaption, texts::kAverageCaption,
                  "自己ベスト " + shortLapTimeOrPlaceholder(60.2) + " (2026-12-09)"}));
    EXPECT_EQ(seven.columns.size(), static_cast<std::size_t>(kDayColumns));

    // One car, another car, another day.
    const auto onlyTwelve = buildDaySheets(all, {2026, 12, 10}, 12);
    ASSERT_EQ(onlyTwelve.size(), 1u);
    // Car 12 has runs only on this day, so its day best is its personal best and the difference is
    // an unsigned 0.00.
    EXPECT_EQ(onlyTwelve[0].header[6].value, "0.00");  // its own best is its best
    // A car with no runs that day, a day with no runs and an empty listing each give no pages.
    EXPECT_TRUE(buildDaySheets(all, {2026, 12, 10}, 3).empty());
    EXPECT_TRUE(buildDaySheets(all, {2026, 12, 11}, std::nullopt).empty());
    EXPECT_TRUE(buildDaySheets({}, {2026, 12, 10}, std::nullopt).empty());
    // On the earlier day car 7 has only the one run, so its page has one row.
    EXPECT_EQ(buildDaySheets(all, {2026, 12, 9}, 7)[0].runs.size(), 1u);
}

// A double press is no lap driven: it neither sets the personal best nor the day's best, and
// the run says it has a lap to check.
TEST_F(DaySheetLibrary, ASuspectLapSetsNoBest) {
    // The 0.4 lap is a double press, shorter than any lap that could be driven.
    const LapData pressed = runWithLaps({60.0, 60.5, 0.4, 59.7, 61.0, 60.2}, 61.5, 0, 7);
    test::keepInLibrary(library, {2026, 12, 10, 9, 0, 0}, pressed, "");
    const auto sheets = buildDaySheets(listing(), {2026, 12, 10}, 7);
    ASSERT_EQ(sheets.size(), 1u);
    const RunView view = viewRun(pressed);
    // The view must have a confirmed best, the best lap once suspect laps are refused, for the
    // header to compare against.
    ASSERT_TRUE(view.confirmedBest);
    EXPECT_EQ(column(sheets[0], DayColumn::Suspect), std::vector<std::string>{"1"});
    // The day's best and the personal best both use the confirmed best, and the personal best is
    // dated today because this is car 7's only run.
    EXPECT_EQ(sheets[0].header[4].value, shortLapTimeOrPlaceholder(*view.confirmedBest));
    EXPECT_EQ(sheets[0].header[5].value,
              shortLapTimeOrPlaceholder(*view.confirmedBest) + " (2026-12-10)");
    // The row's own Best cell still shows the raw shortest lap, 0.4, with the suspect count beside
    // it.
    EXPECT_EQ(column(sheets[0], DayColumn::Best),
              std::vector<std::string>{shortLapTimeOrPlaceholder(0.4)});
}

// A run without laps has no times: its row says so, and the day has no best to compare.
TEST_F(DaySheetLibrary, ARunWithoutLapsHasNoTimes) {
    // An empty run is still a run of the day: it gets a page and a row.
    test::keepInLibrary(library, {2026, 12, 10, 9, 0, 0}, runWithLaps({}), "");
    const auto sheets = buildDaySheets(listing(), {2026, 12, 10}, std::nullopt);
    ASSERT_EQ(sheets.size(), 1u);
    // Each time column shows the placeholder text instead of a number.
    for (DayColumn c : {DayColumn::Best, DayColumn::Average, DayColumn::Worst,
                        DayColumn::Consistency, DayColumn::BestThree})
        EXPECT_EQ(column(sheets[0], c), std::vector<std::string>{texts::kNoValueText});
    EXPECT_EQ(sheets[0].header[6].value, texts::kNoValueText);
    // With no lap anywhere there is no personal best, so only the best and average series remain.
    EXPECT_EQ(sheets[0].seriesNames.size(), 2u);  // no personal best to draw
    // The one trend row has two empty values, one for each remaining series.
    EXPECT_EQ(sheets[0].trend[0].values, (std::vector<std::optional<double>>{{}, {}}));
}

// Every combination of paper, run count and requested memo room must keep the parts in order,
// leave a 15-unit margin at the bottom, and keep the chart at 50 and the memo at 20 or more.
TEST(DayPageLayout, PartsFollowEachOtherInsideThePage) {
    for (Paper paper : {Paper::A4, Paper::Letter}) {
        for (int runs : {1, 12, 40}) {
            for (double memo : {0.0, 30.0, 500.0}) {
                DaySheet sheet;
                sheet.runs.resize(static_cast<std::size_t>(runs));
                const DayPageLayout p = layoutDayPage(sheet, paper, memo);
                const std::string what = std::to_string(runs) + " runs, memo " +
                                         std::to_string(memo) +
                                         (paper == Paper::A4 ? " A4" : " Letter");
                EXPECT_LT(p.title.bottom(), p.header.y) << what;
                EXPECT_LT(p.header.bottom(), p.chart.y) << what;
                EXPECT_LT(p.chart.bottom(), p.table.y) << what;
                EXPECT_LT(p.table.bottom(), p.memo.y) << what;
                // The small tolerance absorbs floating-point rounding in the sums of heights.
                EXPECT_LE(p.memo.bottom(), p.pageHeight - 15.0 + 1e-9) << what;
                EXPECT_GE(p.chart.height, 50.0) << what;
                EXPECT_GE(p.memo.height, 20.0) << what;
                // Every run has a row of the table.
                EXPECT_GE(p.table.height, (runs + 1) * p.rowHeight) << what;
                // With 40 runs the rows shrink, but never below this height.
                EXPECT_GE(p.rowHeight, 3.2) << what;
                double width = 0;
                for (double w : p.columnWidths) width += w;
                // The widths may come from divisions, so their sum is compared within a tolerance.
                EXPECT_NEAR(width, p.table.width, 1e-9) << what;
                EXPECT_EQ(p.columnWidths.size(), static_cast<std::size_t>(kDayColumns));
            }
        }
    }
    // Room the memos ask for is taken from the chart.
    DaySheet sheet;
    sheet.runs.resize(3);
    // Asking for more memo room must make the chart shorter.
    EXPECT_GT(layoutDayPage(sheet, Paper::A4, 0).chart.height,
              layoutDayPage(sheet, Paper::A4, 150).chart.height);
}

}  // namespace
}  // namespace korimet
