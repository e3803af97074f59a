#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/wording.h"
#include "lapdata/lap_view_model.h"
#include "library/run_library.h"
#include "sheet/lap_sheet.h"

// A track day on one page per car: the day's runs from the library side by side, their trend
// against the car's personal best, and what the racer noted. Plain data, as the lap sheet; the
// window and the command-line tool draw this one model.
namespace korimet {

struct SheetDay {
    int year = 0;
    int month = 0;
    int day = 0;
    friend auto operator<=>(const SheetDay&, const SheetDay&) = default;
};

// "2026-12-10" as a day of the calendar; none for anything else ("2026-02-30", "2026-1-5").
std::optional<SheetDay> parseSheetDay(std::string_view text);
std::string sheetDayText(const SheetDay& day);  // "2026-12-10"
SheetDay dayOf(const LocalTime& time);

// "2026-12-10_car07_day" + extension for one car's sheet, "2026-12-10_day" + extension for the
// day's every car.
std::string suggestedDaySheetFileName(const SheetDay& day, std::optional<int> car,
                                      std::string_view extension);

// The columns of the day's table, in their order.
enum class DayColumn {
    Time,
    Laps,
    Best,
    Average,
    Worst,
    Consistency,
    BestThree,
    Suspect,
    Corrections,
    Count
};
inline constexpr int kDayColumns = static_cast<int>(DayColumn::Count);

struct DaySheetRun {
    std::vector<std::string> cells;  // one per DayColumn
    std::string memo;                // the memo's first line; empty without one
};

struct DaySheet {
    int car = 0;
    SheetDay day;
    std::string title;                 // the sheet, car and date
    std::vector<SheetField> header;    // car, date, runs, laps; day's best, personal best, diff
    std::vector<std::string> columns;  // headings, one per DayColumn
    std::vector<DaySheetRun> runs;     // oldest first
    // Per run: its time of day, then its best and average lap, then the personal best again,
    // so that the chart draws the mark as a line across the day. No personal best: two series.
    ChartTable trend;
    std::vector<std::string> seriesNames;
    std::string trendCaption;
    std::string tableCaption;
    std::string memoCaption;
    std::string memoContinuedCaption;
    std::string noMemoText;  // in the memos' place when no run of the day has one
};

// One sheet per car with a readable run on `day` (only `car` when given), cars in order. The
// library is the whole listing, one row per run: the personal best is taken over every run of
// the car in it. No sheet at all when the day holds no such run.
std::vector<DaySheet> buildDaySheets(const std::vector<LibraryEntry>& library, const SheetDay& day,
                                     std::optional<int> car,
                                     const Wording& wording = japaneseWording);

// ---- Where things go, in millimetres from the page's top left corner ----

struct DayPageLayout {
    double pageWidth = 0;
    double pageHeight = 0;
    SheetRect title;
    SheetRect header;  // two rows of four fields
    SheetRect chart;
    SheetRect table;  // heading row, then a row per run
    SheetRect memo;   // down to the page's foot
    double rowHeight = 0;
    std::vector<double> columnWidths;  // one per DayColumn, filling the table's width
};

// `memoHeight` is the room the memos ask for (the drawing measures it); the chart gives up
// what it can, down to its least height, and the memos go on over a further page when even
// that leaves them too little.
DayPageLayout layoutDayPage(const DaySheet& sheet, Paper paper, double memoHeight);

}  // namespace korimet
