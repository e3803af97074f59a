/*
 * Builds one day sheet per car from the library listing and places its parts on a page.
 * buildDaySheets orders the entries by listedBefore and groups the readable runs by car id. For
 * each car it keeps that car's runs of every day, for the personal best, and its runs of the given
 * day, for the header, the table rows from rowOf and one trend-chart row per run. parseSheetDay
 * and sheetDayText read and write the day as year-month-day. layoutDayPage fixes the title and
 * header, fits the table's rows, and lets the chart give up room to the memos.
 */
#include "sheet/day_sheet.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "lapdata/lap_time.h"
#include "lapdata/numeric_picture.h"
#include "sheet/sheet_texts.h"

namespace korimet {

namespace {

// Puts `first` at the first "%1" and `second` at the first "%2", once each. A pattern lacking
// either placeholder keeps it unchanged, so a one-argument text such as the car number needs only
// `first`.
std::string filled(std::string pattern, const std::string& first, const std::string& second = {}) {
    if (const auto at = pattern.find("%1"); at != std::string::npos) pattern.replace(at, 2, first);
    if (const auto at = pattern.find("%2"); at != std::string::npos) pattern.replace(at, 2, second);
    return pattern;
}

// Pads to at least two digits: 7 gives "07", and 123 stays "123".
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, which parseSheetDay checks before calling. February gets 29 days only
// in a leap year.
int daysIn(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

// A time the library had to guess is said to be one, as the window says it.
std::string timeOfDay(const LibraryEntry& e) {
    // Builds the download's hour and minute, zero-padded: 9 and 5 give "09:05". A guessed date
    // adds a U+2248 prefix, giving "≈09:05".
    const std::string time = twoDigits(e.downloaded.hour) + ":" + twoDigits(e.downloaded.minute);
    return e.dateGuessed() ? "\u2248" + time : time;
}

std::string lapTime(const RunStatistics& s, double seconds, const std::string& none) {
    return s.counted > 0 ? shortLapTimeOrPlaceholder(seconds) : none;
}

// Cells are indexed by the DayColumn value, so the order of the put calls below does not matter.
DaySheetRun rowOf(const LibraryEntry& e, const std::string& none) {
    const RunStatistics& s = e.statistics;
    std::vector<std::string> cells(static_cast<std::size_t>(kDayColumns));
    const auto put = [&](DayColumn column, std::string text) {
        cells[static_cast<std::size_t>(column)] = std::move(text);
    };
    put(DayColumn::Time, timeOfDay(e));
    put(DayColumn::Laps, std::to_string(s.counted));
    put(DayColumn::Best, lapTime(s, s.best, none));
    put(DayColumn::Average, lapTime(s, s.average, none));
    put(DayColumn::Worst, lapTime(s, s.worst, none));
    char consistency[32];
    // The buffer is filled, and read, only when a consistency exists; 87.26 prints "87.3%".
    if (s.consistency) std::snprintf(consistency, sizeof consistency, "%.1f%%", *s.consistency);
    put(DayColumn::Consistency, s.consistency ? consistency : none);
    const auto& three = e.pace.bestThree;
    // bestThree's start is zero-based, so a start of 4 reads "(5-7)" after the three laps' total.
    put(DayColumn::BestThree, three ? shortLapTimeOrPlaceholder(three->total) + " (" +
                                          std::to_string(three->start + 1) + "-" +
                                          std::to_string(three->start + 3) + ")"
                                    : none);
    put(DayColumn::Suspect, std::to_string(e.suspectLaps));
    put(DayColumn::Corrections, std::to_string(e.correctionSteps));
    return {std::move(cells), e.content->memo};
}

}  // namespace

std::optional<SheetDay> parseSheetDay(std::string_view text) {
    // Accepts only four digits, dash, two digits, dash, two digits. A one-digit month fails the
    // length check, and a sign or space fails the digit check in `number`.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto number = [&](std::size_t at, std::size_t length) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + at;
        const char* last = first + length;
        if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::from_chars(first, last, value);
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    // Year 0 is refused, and the day must exist in its month, so the 30th of February or the 31st
    // of April gives none.
    if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
        *day > daysIn(*year, *month))
        return std::nullopt;
    return SheetDay{*year, *month, *day};
}

std::string sheetDayText(const SheetDay& d) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

SheetDay dayOf(const LocalTime& time) { return {time.year, time.month, time.day}; }

std::string suggestedDaySheetFileName(const SheetDay& day, std::optional<int> car,
                                      std::string_view extension) {
    // With car 7 and extension ".pdf", the day text is followed by "_car07_day.pdf". Without a
    // car, it is followed by "_day.pdf".
    return sheetDayText(day) + (car ? "_car" + twoDigits(*car) : std::string()) + "_day" +
           std::string(extension);
}

std::vector<DaySheet> buildDaySheets(const std::vector<LibraryEntry>& library, const SheetDay& day,
                                     std::optional<int> car, const Wording& words) {
    // Every readable run of each car, and which of them were driven that day, oldest first.
    std::map<int, std::vector<int>> everyRun;
    std::map<int, std::vector<int>> thatDay;
    std::vector<int> order(library.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Sorts indices rather than entries, so every list below points back into `library`.
    // stable_sort keeps library order for entries that listedBefore ranks equal.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return listedBefore(library[static_cast<std::size_t>(a)],
                            library[static_cast<std::size_t>(b)]);
    });
    for (int i : order) {
        const LibraryEntry& e = library[static_cast<std::size_t>(i)];
        // Skips unreadable runs and runs without a car id. When `car` is given, runs of other cars
        // are skipped too.
        if (!e.readable() || !e.carId || (car && *e.carId != *car)) continue;
        everyRun[*e.carId].push_back(i);
        // everyRun holds the car's runs of every day, for the personal best. thatDay holds only
        // runs whose download date equals `day`, so a car driven only on other days gets no sheet.
        if (dayOf(e.downloaded) == day) thatDay[*e.carId].push_back(i);
    }

    const std::string none = words(texts::kNoValueText);
    const std::string dayText = sheetDayText(day);
    std::vector<DaySheet> sheets;
    // std::map iterates in ascending car id, so the sheets come out in car order. Each car here
    // has at least one run.
    for (const auto& [carId, runs] : thatDay) {
        DaySheet sheet;
        sheet.car = carId;
        sheet.day = day;
        const std::string carText = filled(words(texts::kCarNumberText), twoDigits(carId));
        sheet.title = words(texts::kDaySheetTitle) + "  " + carText + "  " + dayText;

        int laps = 0;
        std::optional<double> dayBest;  // confirmed laps only, as the personal best takes them
        for (int i : runs) {
            const LibraryEntry& e = library[static_cast<std::size_t>(i)];
            laps += e.statistics.counted;
            // The day's best is the smallest confirmed best among the day's runs. Runs without one
            // are passed over, and if none has one the field shows the placeholder.
            if (e.confirmedBest && (!dayBest || *e.confirmedBest < *dayBest))
                dayBest = e.confirmedBest;
            sheet.runs.push_back(rowOf(e, none));
        }
        const std::vector<int>& all = everyRun[carId];
        // personalBestEntry gives a position within `all`, not within `library`, hence the double
        // index below.
        const auto holder = personalBestEntry(library, all);
        std::optional<double> personalBest;
        std::string personalBestText = none;
        if (holder) {
            const LibraryEntry& e = library[static_cast<std::size_t>(all[*holder])];
            personalBest = e.confirmedBest;
            personalBestText = shortLapTimeOrPlaceholder(*personalBest) + " (" +
                               sheetDayText(dayOf(e.downloaded)) + ")";
        }
        sheet.header = {
            {words(texts::kCarCaption), twoDigits(carId)},
            {words(texts::kDayCaption), dayText},
            {words(texts::kRunCountCaption), std::to_string(runs.size())},
            {words(texts::kDayLapsCaption), std::to_string(laps)},
            {words(texts::kDayBestCaption), dayBest ? shortLapTimeOrPlaceholder(*dayBest) : none},
            {words(texts::kPersonalBestCaption), personalBestText},
            {words(texts::kPersonalBestDifferenceCaption),
             // Signed hundredths: a day that set the personal best reads 0.00, where the
             // window's difference picture would print "+.sec".
             dayBest && personalBest ? formatSignedHundredths(*dayBest - *personalBest) : none},
        };

        sheet.columns = {words(texts::kTimeOfDayHeader),  words(texts::kLapCountCaption),
                         words(texts::kBestCaption),      words(texts::kAverageCaption),
                         words(texts::kWorstCaption),     words(texts::kConsistencyCaption),
                         words(texts::kBestThreeCaption), words(texts::kSuspectHeader),
                         words(texts::kCorrectionsHeader)};

        // Builds one chart row per run, in the table's oldest-first order. A run with no counted
        // laps gives gaps, not zeros, for its best and average.
        for (int i : runs) {
            const LibraryEntry& e = library[static_cast<std::size_t>(i)];
            const RunStatistics& s = e.statistics;
            ChartRow row{timeOfDay(e), {}};
            row.values.push_back(s.counted > 0 ? std::optional<double>(s.best) : std::nullopt);
            row.values.push_back(s.counted > 0 ? std::optional<double>(s.average) : std::nullopt);
            // The personal best is repeated in every row so that the chart draws it as a flat
            // line. It is present exactly when `holder` is, which matches the third series name
            // pushed below.
            if (personalBest) row.values.push_back(personalBest);
            sheet.trend.push_back(std::move(row));
        }
        sheet.seriesNames = {words(texts::kBestCaption), words(texts::kAverageCaption)};
        if (holder) {
            const LibraryEntry& e = library[static_cast<std::size_t>(all[*holder])];
            sheet.seriesNames.push_back(filled(words(texts::kPersonalBestSeries),
                                               shortLapTimeOrPlaceholder(*personalBest),
                                               sheetDayText(dayOf(e.downloaded))));
        }
        sheet.trendCaption = words(texts::kDayTrendCaption);
        sheet.tableCaption = words(texts::kDayRunsCaption);
        sheet.memoCaption = words(texts::kDayMemoCaption);
        sheet.memoContinuedCaption = words(texts::kMemoContinuedCaption);
        sheet.noMemoText = words(texts::kNoDayMemo);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// ---- Page layout ----

namespace {
constexpr double kMargin = 15.0;
constexpr double kGap = 3.0;
constexpr double kTitleHeight = 9.0;
constexpr double kFieldRowHeight = 9.0;
constexpr double kCaptionHeight = 4.5;  // over the chart, the table and the memos
constexpr double kRowHeight = 5.0;
constexpr double kRowLeast = 3.2;  // still a line of the table's smaller text
constexpr double kChartMost = 85.0;
constexpr double kChartLeast = 50.0;
constexpr double kMemoLeast = 20.0;
// Shares of the table's width: the best three holds a time and its laps.
constexpr double kColumnShares[kDayColumns] = {1.0, 0.9, 1.35, 1.35, 1.35, 1.3, 2.0, 1.1, 1.3};
}  // namespace

DayPageLayout layoutDayPage(const DaySheet& sheet, Paper paper, double memoHeight) {
    DayPageLayout p;
    // Letter paper is 215.9 by 279.4 mm; any other paper is A4 at 210 by 297 mm, which leaves a
    // width of 180 mm inside the margins.
    p.pageWidth = paper == Paper::Letter ? 215.9 : 210.0;
    p.pageHeight = paper == Paper::Letter ? 279.4 : 297.0;
    const double width = p.pageWidth - 2 * kMargin;
    const double bottom = p.pageHeight - kMargin;
    p.title = {kMargin, kMargin, width, kTitleHeight};
    p.header = {kMargin, p.title.bottom() + kGap, width, 2 * kFieldRowHeight};
    const double chartTop = p.header.bottom() + kGap;
    // A day of very many runs packs its rows closer rather than leave the page.
    const double rows = static_cast<double>(std::max<std::size_t>(1, sheet.runs.size())) + 1;
    // The table's most room is what remains after the chart's least, the memos' least, two
    // captions and two gaps. On A4 the chart starts at 48 mm, so this is 282 - 48 - 50 - 4.5 - 20
    // - 6 - 4.5 = 149 mm.
    const double tableMost =
        bottom - chartTop - kChartLeast - kCaptionHeight - kMemoLeast - 2 * kGap - kCaptionHeight;
    // Rows shrink below 5 mm only when they would not fit otherwise, and never below 3.2 mm.
    // Counting the heading row, 5 runs give 149 / 6, which exceeds 5, so rows stay 5 mm; 40 runs
    // give 149 / 41, about 3.63 mm.
    p.rowHeight = std::max(kRowLeast, std::min(kRowHeight, tableMost / rows));
    const double tableHeight = kCaptionHeight + rows * p.rowHeight;
    const double memoWanted = kCaptionHeight + std::max(kMemoLeast, memoHeight);
    // What is left for the chart once the table and the memos have their room.
    const double left = bottom - chartTop - tableHeight - memoWanted - 2 * kGap;
    // On A4 with 5 runs and no measured memo, the table takes 4.5 + 6 × 5 = 34.5 mm and the memos
    // take 24.5 mm. That leaves 169 mm, which is cut to the chart's most of 85 mm.
    const double chartHeight = std::clamp(left, kChartLeast, kChartMost);
    p.chart = {kMargin, chartTop, width, chartHeight};
    p.table = {kMargin, p.chart.bottom() + kGap, width, tableHeight};
    const double memoTop = p.table.bottom() + kGap;
    p.memo = {kMargin, memoTop, width, std::max(kRowHeight, bottom - memoTop)};
    double shares = 0;
    for (double s : kColumnShares) shares += s;
    // The columns share the width by their weights, which add up to 11.65. On A4 the best-three
    // column gets 180 × 2 / 11.65, about 30.9 mm.
    for (double s : kColumnShares) p.columnWidths.push_back(width * s / shares);
    return p;
}

}  // namespace korimet
