/*
 * Turns one run, with an optional second run to compare, into a LapSheet of worded fields, then
 * places its parts on a page. buildLapSheet reads the run's view, statistics and pace and takes
 * each lap's cell text and colour from the lap view's grid. It reads each lap's role back from
 * that colour, then adds a legend, the memo with line ends unified, and the comparison or its
 * refusal. Dates come from a library file name when the path has one. layoutPage stacks title,
 * header, statistics and comparison from the top and gives the chart what the lap table, legend
 * and memo leave; lapCellRect finds each lap's cell in that table.
 */
#include "sheet/lap_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "lapdata/lap_time.h"
#include "lapdata/numeric_picture.h"
#include "lapdata/race_walk.h"
#include "lapdata/run_statistics.h"
#include "library/run_library.h"
#include "sheet/sheet_texts.h"
#include "tools/comparison.h"

namespace korimet {

namespace {

// The last two parts of a path, with either kind of separator.
std::pair<std::string_view, std::string_view> lastTwoParts(std::string_view path) {
    // Splits at the last '/' or '\\': "x\\day\\a.dat" gives "day" and "a.dat". A bare "a.dat"
    // gives an empty folder, and a path ending in a separator gives an empty file.
    const auto fileAt = path.find_last_of("/\\");
    if (fileAt == std::string_view::npos) return {{}, path};
    const std::string_view file = path.substr(fileAt + 1);
    const std::string_view rest = path.substr(0, fileAt);
    const auto dirAt = rest.find_last_of("/\\");
    return {dirAt == std::string_view::npos ? rest : rest.substr(dirAt + 1), file};
}

std::string baseName(std::string_view path) { return std::string(lastTwoParts(path).second); }

std::string runName(const std::string& fileName, const Wording& words) {
    return fileName.empty() ? words(texts::kUnsavedRunName) : baseName(fileName);
}

// A text with "%1" in it, the value put there.
std::string filled(const std::string& pattern, const std::string& value) {
    // Replaces only the first "%1"; a pattern without one comes back unchanged.
    std::string text = pattern;
    if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string formatted(const char* format, double value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The three laps' total, and which laps they are beside the caption ("ベスト3周 (5-7)"), so
// that the value fits its narrow field whole.
SheetField bestThreeField(const std::optional<BestThree>& three, const Wording& words) {
    // bestThree's start is zero-based: a start of 4 puts "(5-7)" after the caption, and the value
    // is the three laps' total.
    if (!three) return {words(texts::kBestThreeCaption), words(texts::kNoValueText)};
    return {words(texts::kBestThreeCaption) + " (" + std::to_string(three->start + 1) + "-" +
                std::to_string(three->start + 3) + ")",
            lapTimeOrPlaceholder(three->total)};
}

LapRole roleOfColor(std::uint32_t color) {
    // Reads a lap's role back from the colour the lap view gave its cell, so it depends on the
    // view using exactly these cell colours. Any other colour gives LapRole::None.
    switch (color) {
        case kCellWorst:
            return LapRole::Worst;
        case kCellBest:
            return LapRole::Best;
        case kCellTarget:
            return LapRole::Target;
        default:
            return LapRole::None;
    }
}

const char* markOf(LapRole role) {
    switch (role) {
        case LapRole::Worst:
            return texts::kWorstMark;
        case LapRole::Best:
            return texts::kBestMark;
        case LapRole::Target:
            return texts::kTargetMark;
        case LapRole::None:
            break;
    }
    return "";
}

// The comparison as the window makes it; its refusal if the other run cannot be compared.
ComparisonOutcome comparisonOf(const SheetInput& input, const LapView& view) {
    // Compares this run's data, with the statistics from `view`, against the other run's data and
    // file name. Callers must have checked that `input.comparison` is set.
    return buildComparison(input.run.view.data, view.stats, input.comparison->view.data,
                           input.comparison->fileName);
}

}  // namespace

std::optional<SheetDateTime> libraryDownloadTime(std::string_view path) {
    // The library names its files; a path copied from Windows may use backslashes.
    const auto [folder, file] = lastTwoParts(path);
    const auto named = parseLibraryName(std::string(folder) + "/" + std::string(file));
    if (!named) return std::nullopt;
    return named->downloaded;
}

SheetDateTime sheetDate(std::string_view path, std::optional<SheetDateTime> fileTime,
                        SheetDateTime now) {
    // Precedence is a date in a library file name, then the file's own time (only for a run with a
    // path), then `now`. An unsaved run, with an empty path, always gets `now`.
    if (auto downloaded = libraryDownloadTime(path)) return *downloaded;
    if (!path.empty() && fileTime) return *fileTime;
    return now;
}

std::string sheetDateText(const SheetDateTime& d) {
    return dateTimeText(d, DateTimeForm::ShownToMinute);
}

std::string suggestedSheetFileName(const SheetDateTime& d, const LapData& data,
                                   std::string_view extension) {
    char buffer[48];
    // Gives year-month-day, an underscore, hour and minute with no separator, then "_car" and the
    // two-digit car id. Car 7 at 9:05 gives "..._0905_car07" before the extension.
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d_%02d%02d_car%02d", d.year, d.month, d.day,
                  d.hour, d.minute, static_cast<int>(data.carId));
    return std::string(buffer) + std::string(extension);
}

std::optional<ToolRefusal> sheetComparisonRefusal(const SheetInput& input) {
    if (!input.comparison) return std::nullopt;
    // Builds the run's lap view only to learn whether the comparison would be refused; without a
    // comparison the result is none.
    return comparisonOf(input, buildLapView(input.run.view.data)).refusal;
}

LapSheet buildLapSheet(const SheetInput& input, const Wording& words) {
    const RunView& run = input.run.view;
    const LapData& data = run.data;
    const LapView view = buildLapView(data);
    const RunStatistics& stats = run.statistics;
    const RunPace& pace = run.pace;
    const std::string none = words(texts::kNoValueText);
    const std::string car = filled(words(texts::kCarNumberText), view.carText);
    const std::string name = runName(input.run.fileName, words);

    LapSheet sheet;
    sheet.title = words(texts::kSheetTitle) + "  " + car;
    sheet.chartTitle = car + "  " + sheetDateText(input.date) + "  " + name;
    std::string raceLine = none;
    // When raceMinutes is zero, the race field keeps the placeholder and no note is set.
    if (data.raceMinutes != 0) {
        raceLine =
            raceResultLine(data.raceMinutes, walkRace(data.laps, data.raceMinutes * 60.0), words);
        double driven = 0.0;
        // Sums the counted laps only. With a 5-minute race (300 s) and counted laps totalling 290
        // s, the sheet notes that the run was shorter than the race.
        for (int i = 0; i < countedLaps(data); ++i)
            driven += data.laps[static_cast<std::size_t>(i)];
        if (driven < data.raceMinutes * 60.0) sheet.raceNote = words(texts::kRunShorterThanRace);
    }
    sheet.header = {
        {words(texts::kCarCaption), view.carText},
        {words(texts::kLapCountCaption), view.lapCountText},
        {words(texts::kTargetCaption), trimmed(view.targetText)},
        {words(texts::kRaceCaption), raceLine},
        {words(texts::kDateCaption), sheetDateText(input.date)},
        {words(texts::kFileCaption), name},
    };
    sheet.statistics = {
        {words(texts::kBestCaption), view.bestText},
        {words(texts::kWorstCaption), view.worstText},
        {words(texts::kAverageCaption), view.averageText},
        {words(texts::kMedianCaption), stats.median ? lapTimeOrPlaceholder(*stats.median) : none},
        {words(texts::kSpreadCaption),
         stats.spread ? formatted("%.2f", *stats.spread) + words(texts::kSecondsUnit) : none},
        {words(texts::kConsistencyCaption),
         stats.consistency ? formatted("%.1f%%", *stats.consistency) : none},
        bestThreeField(pace.bestThree, words),
        {words(texts::kPaceTrendCaption),
         pace.trend ? formatSignedHundredths(*pace.trend) + words(texts::kSecondsPerLapUnit)
                    : none},
    };

    // Adds one lap per counted slot. gridPlaceOfSlot gives the slot's row and time column in the
    // view's grid, where its cell text and colour are found.
    for (int slot = 0; slot < stats.counted; ++slot) {
        const GridPlace place = gridPlaceOfSlot(slot);
        const auto row = static_cast<std::size_t>(place.row);
        const std::uint32_t color = view.colors[row][static_cast<std::size_t>(place.timeColumn)];
        const LapRole role = roleOfColor(color);
        const auto at = static_cast<std::size_t>(slot);
        // The mark beside the lap number comes from run.marks while that list reaches this slot,
        // and is LapMark::None past its end.
        sheet.laps.push_back({slot + 1, view.cells[row][static_cast<std::size_t>(place.timeColumn)],
                              role, color, markOf(role),
                              at < run.marks.size() ? run.marks[at] : LapMark::None});
    }
    // Best and worst are always in the legend; the target entry follows only when the target time
    // is below kNoTargetTime.
    sheet.legend = {
        {LapRole::Best, kCellBest, texts::kBestMark, words(texts::kBestMeaning)},
        {LapRole::Worst, kCellWorst, texts::kWorstMark, words(texts::kWorstMeaning)},
    };
    if (data.targetTime < kNoTargetTime) {
        sheet.legend.push_back(
            {LapRole::Target, kCellTarget, texts::kTargetMark, words(texts::kTargetMeaning)});
    }
    // The corners beside lap numbers, said only on a sheet that has them.
    const auto marked = [&](auto pick) {
        return std::any_of(sheet.laps.begin(), sheet.laps.end(),
                           [&](const SheetLap& lap) { return pick(lap.lapMark); });
    };
    if (marked([](LapMark m) { return m == LapMark::Corrected; })) {
        sheet.legend.push_back(
            {LapRole::None, kCellWhite, "", words(texts::kCorrectedMeaning), LapMark::Corrected});
    }
    if (marked([](LapMark m) { return m == LapMark::Short || m == LapMark::Long; })) {
        sheet.legend.push_back(
            {LapRole::None, kCellWhite, "", words(texts::kSuspectMeaning), LapMark::Short});
    }
    sheet.lapNumberHeader = words(texts::kLapNumberHeader);
    sheet.lapTimeHeader = words(texts::kLapTimeHeader);
    sheet.noLapsText = words(texts::kNoLapsText);

    if (view.chart && stats.counted > 0) sheet.chart = *view.chart;
    sheet.seriesNames = {name};

    const std::string& memo = input.memo;
    // Line ends become LF: CR LF keeps only its LF, and a lone CR turns into LF, so "a\r\nb\rc"
    // becomes "a\nb\nc".
    for (std::size_t i = 0; i < memo.size(); ++i) {
        if (memo[i] != '\r') {
            sheet.memo.push_back(memo[i]);
        } else if (i + 1 >= memo.size() || memo[i + 1] != '\n') {
            sheet.memo.push_back('\n');  // a lone CR ends a line too
        }
    }
    sheet.memoCaption = words(texts::kMemoCaption);
    sheet.memoContinuedCaption = words(texts::kMemoContinuedCaption);

    if (input.comparison) {
        const ComparisonOutcome outcome = comparisonOf(input, view);
        if (outcome.refusal) {
            sheet.comparisonRefusal = outcome.refusal;
        } else {
            const ComparisonView& c = outcome.view;
            const std::string otherName = runName(input.comparison->fileName, words);
            // The comparison's chart replaces the run's own, and the other run's name becomes the
            // second series name.
            sheet.chart = c.chart;
            sheet.seriesNames.push_back(otherName);
            const LapView other = buildLapView(input.comparison->view.data);
            const auto& otherDate = input.comparison->date;
            sheet.comparison = SheetComparison{
                words(texts::kComparedRunCaption),
                otherName,
                {{words(texts::kDateCaption), otherDate ? sheetDateText(*otherDate) : none},
                 {words(texts::kLapCountCaption), other.lapCountText},
                 {words(texts::kBestCaption), other.bestText},
                 {words(texts::kAverageCaption), other.averageText}},
                {{words(texts::kBestDifferenceCaption), c.bestDifferenceText},
                 {words(texts::kWorstDifferenceCaption), c.worstDifferenceText},
                 {words(texts::kAverageDifferenceCaption), c.averageDifferenceText}}};
        }
    }
    return sheet;
}

// ---- Page layout ----

namespace {
constexpr double kMargin = 15.0;
constexpr double kGap = 3.0;
constexpr double kTitleHeight = 9.0;
constexpr double kFieldRowHeight = 9.0;                          // caption over value
constexpr double kComparisonHeight = 2 * kFieldRowHeight + 2.0;  // the run, then differences
constexpr int kStatisticsRows = 2;
constexpr double kRowHeight = 4.6;
constexpr double kLegendHeight = 5.0;
constexpr double kMemoHeight = 34.0;
constexpr double kMemoBesideTable = 50.0;  // narrower than this, the memo goes below
}  // namespace

PageLayout layoutPage(const LapSheet& sheet, Paper paper) {
    PageLayout p;
    p.pageWidth = paper == Paper::Letter ? 215.9 : 210.0;
    p.pageHeight = paper == Paper::Letter ? 279.4 : 297.0;
    const double width = p.pageWidth - 2 * kMargin;
    const int laps = static_cast<int>(sheet.laps.size());

    double y = kMargin;
    // Stacks boxes down the page from the top margin. A zero height adds no gap, so a sheet
    // without a comparison loses no room to it.
    auto take = [&](double height) {
        const SheetRect r{kMargin, y, width, height};
        y += height + (height > 0 ? kGap : 0.0);
        return r;
    };
    // On A4 the title takes 15 to 24 mm, the header 27 to 45 and the statistics 48 to 66. A
    // comparison, when present, takes 69 to 89, so y ends at 69 or 92.
    p.title = take(kTitleHeight);
    p.header = take(2 * kFieldRowHeight);
    p.statistics = take(kStatisticsRows * kFieldRowHeight);
    p.comparison = take(sheet.comparison ? kComparisonHeight : 0.0);

    p.rowsPerGroup = kSheetRowsPerGroup;
    p.lapGroups = kSheetLapGroups;
    p.rowHeight = kRowHeight;
    // Uses at least one body row, for the no-laps text, and no more than one group's rows; the +1
    // is the heading row.
    const int bodyRows = std::max(1, std::min(laps, kSheetRowsPerGroup));  // one for "no laps"
    const double tableHeight = (bodyRows + 1) * kRowHeight;

    // The chart takes whatever the fixed parts leave.
    const double bottom = p.pageHeight - kMargin;
    const double fixedBelow = tableHeight + kGap + kLegendHeight + kGap + kMemoHeight;
    // The chart gets what the table, legend, memo and their gaps leave, but never less than 40 mm,
    // even when that pushes the boxes below further down.
    p.chart = {kMargin, y, width, std::max(40.0, bottom - fixedBelow - kGap - y)};
    y = p.chart.bottom() + kGap;
    p.lapTable = {kMargin, y, width, tableHeight};
    y = p.lapTable.bottom() + kGap;
    p.legend = {kMargin, y, width, kLegendHeight};
    y = p.legend.bottom() + kGap;
    p.memo = {kMargin, y, width, std::max(kRowHeight, bottom - y)};
    // A short run leaves most of the table's width empty: the memo takes it, from the
    // table's top to the foot of the page.
    const int usedGroups = std::max(1, (laps + kSheetRowsPerGroup - 1) / kSheetRowsPerGroup);
    const double groupWidth = width / kSheetLapGroups;
    const double besideX = kMargin + usedGroups * groupWidth + kGap;
    // The memo moves beside the table only when a group is unused and at least 50 mm remain to the
    // right of the used groups.
    if (usedGroups < kSheetLapGroups && p.pageWidth - kMargin - besideX >= kMemoBesideTable) {
        // The legend under the table then lists its marks one under another.
        p.legend.width = usedGroups * groupWidth;
        p.legend.height = kLegendHeight * static_cast<double>(sheet.legend.size());
        p.memo = {besideX, p.lapTable.y, p.pageWidth - kMargin - besideX, bottom - p.lapTable.y};
    }
    return p;
}

SheetRect lapCellRect(const PageLayout& layout, int lapIndex) {
    // Laps run down a group's rows and then on to the next group, and row 0 is the heading. With
    // 10 rows, lap index 13 falls in group 1, with its top four row heights below the table's top.
    // The max(1, …) guards keep a zero count from dividing by zero.
    const int rows = std::max(1, layout.rowsPerGroup);
    const double groupWidth = layout.lapTable.width / std::max(1, layout.lapGroups);
    return {layout.lapTable.x + (lapIndex / rows) * groupWidth,
            layout.lapTable.y + (lapIndex % rows + 1) * layout.rowHeight, groupWidth,
            layout.rowHeight};
}

}  // namespace korimet
