/*
 * Writes a list of library rows as an .xlsx workbook through libxlsxwriter, and exportRows picks
 * between that and a spreadsheet CSV. SeasonWorkbook's constructor makes a private temporary
 * folder and opens the workbook there with its sheets and formats. Each add turns an entry into
 * the typed cells of runRow and lapRows and writes them at once, keeping only a few numbers per
 * run for the charts. write then adds the autofilter and the per-car charts, closes the book,
 * reads the finished file back and hands its bytes to writeOutputFile. The first library error is
 * kept in State and stops later writing, and the destructor removes the temporary folder.
 */
#include "library/export/season_workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace korimet {

namespace {

namespace fs = std::filesystem;

// A spreadsheet cell holds this many characters at most.
constexpr std::size_t kCellCharacters = 32767;

// One point of a car's chart: a run's download time with its best and average lap in seconds, kept
// only for runs a chart can draw.
struct ChartPoint {
    LocalTime when;
    double best = 0.0;
    double average = 0.0;
};

// Characters an XML file cannot hold are written as a spreadsheet escapes them (_x0001_),
// and so is a text that reads like such an escape, so that readers give back what went in.
// A text longer than a cell holds is cut at a whole character.
std::string cellString(std::string_view text, bool& cut) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    std::string out;
    out.reserve(text.size());
    std::size_t characters = 0;
    // Each step takes one piece. A control byte or a look-alike escape becomes a seven-character
    // escape, and anything else becomes one whole UTF-8 character with its continuation bytes. For
    // example byte 0x01 becomes "_x0001_", and a text holding "_x0041_" gets "_x005F_x0041_", so
    // its underscore is escaped and a reader gives back the seven characters rather than one.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::string piece;
        std::size_t length = 1;
        const bool control = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
        const bool looksEscaped = c == '_' && i + 6 < text.size() && text[i + 1] == 'x' &&
                                  isHex(text[i + 2]) && isHex(text[i + 3]) && isHex(text[i + 4]) &&
                                  isHex(text[i + 5]) && text[i + 6] == '_';
        if (control || looksEscaped) {
            piece = {'_', 'x', '0', '0', kHex[c >> 4], kHex[c & 0xF], '_'};
        } else {
            while (i + length < text.size() &&
                   (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
                ++length;
            piece = std::string(text.substr(i, length));
        }
        // An escape counts as its seven characters and any other piece as one, so a control byte
        // costs seven of the 32,767.
        const std::size_t counts = control || looksEscaped ? piece.size() : 1;
        // The piece that would pass the limit is dropped with everything after it, so a cut never
        // splits a character or an escape.
        if (characters + counts > kCellCharacters) {
            cut = true;
            break;
        }
        out += piece;
        characters += counts;
        i += length;
    }
    return out;
}

// Field by field, with the whole seconds as a double; callers keep the year within 1900 to 9999
// first.
lxw_datetime lxwTime(const LocalTime& t) {
    return lxw_datetime{t.year, t.month, t.day, t.hour, t.minute, static_cast<double>(t.second)};
}

// Replaces only the first "{}": "Car {}" with 7 gives "Car 7", and words without "{}" come back
// unchanged.
std::string replaced(std::string words, const std::string& value) {
    if (const auto at = words.find("{}"); at != std::string::npos) words.replace(at, 2, value);
    return words;
}

}  // namespace

// In constant_memory mode, libxlsxwriter needs each sheet's rows written in rising order. For that
// reason runRow and lapRow only grow, and they start below the heading in row 0.
struct SeasonWorkbook::State {
    WorkbookWords words;
    std::string folder;  // the writer's own temporary folder, removed at the end
    std::string file;
    lxw_workbook* book = nullptr;
    lxw_worksheet* runs = nullptr;
    lxw_worksheet* laps = nullptr;
    lxw_worksheet* charts = nullptr;
    lxw_format* heading = nullptr;
    lxw_format* dateTime = nullptr;
    lxw_format* seconds = nullptr;
    lxw_format* duration = nullptr;
    lxw_row_t runRow = 1;
    lxw_row_t lapRow = 1;
    // Chart points by car number. The map puts the charts in rising car order, and a car appears
    // only once it has a point, so no list is empty.
    std::map<int, std::vector<ChartPoint>> points;
    // Text cells of any column that cellString cut; write reports them as memosCut.
    int memosCut = 0;
    int temporaryError = 0;
    // Only the first error is kept. Once it is set, add writes nothing more and write reports it.
    lxw_error failure = LXW_NO_ERROR;
    bool written = false;

    void note(lxw_error e) {
        if (failure == LXW_NO_ERROR && e != LXW_NO_ERROR) failure = e;
    }

    // An Empty cell and a non-finite number leave the cell blank. Integer is written unformatted
    // and Number with two decimals.
    void put(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const ExportCell& cell) {
        switch (cell.kind) {
            case ExportCell::Kind::Empty:
                return;
            case ExportCell::Kind::Text: {
                bool cut = false;
                const std::string value = cellString(cell.text, cut);
                if (cut) ++memosCut;
                note(worksheet_write_string(sheet, row, col, value.c_str(), nullptr));
                return;
            }
            case ExportCell::Kind::Integer:
            case ExportCell::Kind::Number:
                if (std::isfinite(cell.number))
                    note(worksheet_write_number(
                        sheet, row, col, cell.number,
                        cell.kind == ExportCell::Kind::Number ? seconds : nullptr));
                return;
            case ExportCell::Kind::Boolean:
                note(worksheet_write_boolean(sheet, row, col, cell.flag ? 1 : 0, nullptr));
                return;
            case ExportCell::Kind::DateTime:
                // A time outside what a spreadsheet date holds goes as ISO text, so the cell still
                // shows it.
                if (cell.time.year >= 1900 && cell.time.year <= 9999) {
                    lxw_datetime t = lxwTime(cell.time);
                    note(worksheet_write_datetime(sheet, row, col, &t, dateTime));
                } else {
                    note(worksheet_write_string(sheet, row, col,
                                                dateTimeText(cell.time, DateTimeForm::Iso).c_str(),
                                                nullptr));
                }
                return;
            case ExportCell::Kind::LapTime:
                // A duration: days, as spreadsheets count time.
                if (std::isfinite(cell.number))
                    note(worksheet_write_number(sheet, row, col, cell.number / 86400.0, duration));
                return;
        }
    }

    // Row 0 in bold, frozen so it stays in view while scrolling.
    void headings(lxw_worksheet* sheet, const std::vector<std::string>& columns) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            note(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), columns[c].c_str(),
                                        heading));
        worksheet_freeze_panes(sheet, 1, 0);
    }

    // Each car gets a block in columns A to C: a title row, a heading row, then one row per run.
    // Its chart sits at column E of the title row.
    void writeCharts() {
        note(worksheet_write_string(charts, 0, 0, words.date.c_str(), heading));
        lxw_row_t row = 0;
        // Apostrophes let a sheet name with spaces stand in the range formulas.
        const std::string sheetName = "'" + words.chartsSheet + "'";
        for (const auto& [car, list] : points) {
            const std::string title = replaced(words.carTitle, std::to_string(car));
            note(worksheet_write_string(charts, row, 0, title.c_str(), heading));
            note(worksheet_write_string(charts, row + 1, 0, words.date.c_str(), heading));
            note(worksheet_write_string(charts, row + 1, 1, words.best.c_str(), heading));
            note(worksheet_write_string(charts, row + 1, 2, words.average.c_str(), heading));
            const lxw_row_t first = row + 2;
            double low = list.front().best;
            double high = list.front().average;
            for (std::size_t i = 0; i < list.size(); ++i) {
                const auto r = static_cast<lxw_row_t>(first + i);
                lxw_datetime t = lxwTime(list[i].when);
                note(worksheet_write_datetime(charts, r, 0, &t, dateTime));
                note(worksheet_write_number(charts, r, 1, list[i].best, seconds));
                note(worksheet_write_number(charts, r, 2, list[i].average, seconds));
                low = std::min({low, list[i].best, list[i].average});
                high = std::max({high, list[i].best, list[i].average});
            }
            const auto last = static_cast<lxw_row_t>(first + list.size() - 1);
            lxw_chart* chart = workbook_add_chart(book, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
            if (chart == nullptr) {
                note(LXW_ERROR_MEMORY_MALLOC_FAILED);
                return;
            }
            // Formula rows count from 1, hence the +1. With first at row 2 and three points,
            // column A gives "='Charts'!$A$3:$A$5".
            const auto range = [&](int col) {
                const char letter = static_cast<char>('A' + col);
                return "=" + sheetName + "!$" + letter + "$" + std::to_string(first + 1) + ":$" +
                       letter + "$" + std::to_string(last + 1);
            };
            const std::string dates = range(0);
            for (const auto& [col, name] : {std::pair{1, &words.best}, {2, &words.average}}) {
                const std::string values = range(col);
                lxw_chart_series* series = chart_add_series(chart, dates.c_str(), values.c_str());
                if (series != nullptr) chart_series_set_name(series, name->c_str());
            }
            chart_title_set_name(chart, title.c_str());
            chart_axis_set_num_format(chart->x_axis, "yyyy-mm-dd");
            chart_axis_set_num_format(chart->y_axis, "0.00");
            // Bests of 52 to 53 seconds drawn from zero would be one flat line.
            const double margin = std::max((high - low) * 0.1, 0.05);
            chart_axis_set_min(chart->y_axis, std::floor((low - margin) * 10.0) / 10.0);
            chart_axis_set_max(chart->y_axis, std::ceil((high + margin) * 10.0) / 10.0);
            chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
            note(worksheet_insert_chart(charts, row, 4, chart));
            // Beside its numbers, the chart taking about fifteen rows.
            row = std::max<lxw_row_t>(last + 2, row + 17);
        }
    }
};

// A failure to make the folder keeps errno for write to report and leaves book null, so add does
// nothing.
SeasonWorkbook::SeasonWorkbook(WorkbookWords words) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.words = std::move(words);
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        (fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") / "korimet-workbook-XXXXXX")
            .string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        s.temporaryError = errno;
        return;
    }
    s.folder = pattern;
    s.file = (fs::path(s.folder) / "season.xlsx").string();
    // constant_memory sends each finished row to a temporary file instead of holding it in memory,
    // and zip64 lets a large workbook pass the plain zip size limits.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = s.folder.data();
    options.use_zip64 = LXW_TRUE;
    s.book = workbook_new_opt(s.file.c_str(), &options);
    if (s.book == nullptr) {
        s.note(LXW_ERROR_CREATING_XLSX_FILE);
        return;
    }
    s.runs = workbook_add_worksheet(s.book, "Runs");
    s.laps = workbook_add_worksheet(s.book, "Laps");
    s.charts = workbook_add_worksheet(s.book, s.words.chartsSheet.c_str());
    s.heading = workbook_add_format(s.book);
    s.dateTime = workbook_add_format(s.book);
    s.seconds = workbook_add_format(s.book);
    s.duration = workbook_add_format(s.book);
    if (s.runs == nullptr || s.laps == nullptr || s.charts == nullptr || s.heading == nullptr ||
        s.dateTime == nullptr || s.seconds == nullptr || s.duration == nullptr) {
        s.note(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return;
    }
    format_set_bold(s.heading);
    format_set_num_format(s.dateTime, "yyyy-mm-dd hh:mm:ss");
    format_set_num_format(s.seconds, "0.00");
    // Lap times to the hundredth, minutes past the hour kept.
    format_set_num_format(s.duration, "[m]:ss.00");
    s.headings(s.runs, runColumns());
    s.headings(s.laps, lapColumns());
    // Widths in characters for the path, date and memo columns.
    worksheet_set_column(s.runs, run_column::path, run_column::path, 34, nullptr);
    worksheet_set_column(s.runs, run_column::downloaded, run_column::downloaded, 19, nullptr);
    worksheet_set_column(s.runs, run_column::memo, run_column::memo, 40, nullptr);
    worksheet_set_column(s.laps, 0, 0, 34, nullptr);
    worksheet_set_column(s.laps, 1, 1, 19, nullptr);
    worksheet_set_column(s.charts, 0, 0, 19, nullptr);
}

// The book is closed only when write did not close it. The temporary folder is then removed with
// everything libxlsxwriter left there, and errors are ignored.
SeasonWorkbook::~SeasonWorkbook() {
    State& s = *state_;
    // Closing writes the file; a workbook never written is only let go.
    if (s.book != nullptr && !s.written) workbook_close(s.book);
    if (!s.folder.empty()) {
        std::error_code ec;
        fs::remove_all(s.folder, ec);
    }
}

// A run joins its car's chart only if it is readable, has counted laps, has a download year of
// 1900 to 9999, and has a finite best and average.
void SeasonWorkbook::add(const LibraryEntry& entry, const std::string& memo,
                         const std::string& errorText) {
    State& s = *state_;
    if (s.book == nullptr || s.failure != LXW_NO_ERROR) return;
    const ExportRow row = runRow(entry, memo, errorText);
    for (std::size_t c = 0; c < row.size(); ++c)
        s.put(s.runs, s.runRow, static_cast<lxw_col_t>(c), row[c]);
    ++s.runRow;
    for (const ExportRow& lap : lapRows(entry)) {
        for (std::size_t c = 0; c < lap.size(); ++c)
            s.put(s.laps, s.lapRow, static_cast<lxw_col_t>(c), lap[c]);
        ++s.lapRow;
    }
    if (entry.readable() && entry.statistics.counted > 0 && entry.downloaded.year >= 1900 &&
        entry.downloaded.year <= 9999 && std::isfinite(entry.statistics.best) &&
        std::isfinite(entry.statistics.average))
        s.points[entry.content->data.carId].push_back(
            {entry.downloaded, entry.statistics.best, entry.statistics.average});
}

// A second call reports "written already" with the default status, WorkbookFailed.
WorkbookWritten SeasonWorkbook::write(const std::string& path) {
    State& s = *state_;
    WorkbookWritten result;
    if (s.written) {
        result.reason = "written already";
        return result;
    }
    if (s.temporaryError != 0) {
        result.status = WorkbookWritten::Status::TemporaryFailed;
        result.systemError = s.temporaryError;
        result.reason = std::strerror(s.temporaryError);
        return result;
    }
    // The filter covers the heading and every run row, runRow - 1 being the last one written.
    if (s.book != nullptr && s.failure == LXW_NO_ERROR) {
        worksheet_autofilter(s.runs, 0, 0, s.runRow - 1, run_column::count - 1);
        s.writeCharts();
    }
    // Closed even after an error, and marked written so the destructor does not close it again.
    const lxw_error closed =
        s.book != nullptr ? workbook_close(s.book) : LXW_ERROR_CREATING_XLSX_FILE;
    s.written = true;
    s.note(closed);
    result.memosCut = s.memosCut;
    if (s.failure != LXW_NO_ERROR) {
        result.status = WorkbookWritten::Status::WorkbookFailed;
        result.reason = lxw_strerror(s.failure);
        return result;
    }
    // The finished file is read whole into memory for writeOutputFile. A read that stopped other
    // than at end of file counts as EIO.
    std::ifstream in(s.file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
        result.status = WorkbookWritten::Status::TemporaryFailed;
        result.systemError = EIO;
        result.reason = std::strerror(EIO);
        return result;
    }
    result.output = writeOutputFile(path, bytes);
    if (!result.output) {
        result.status = WorkbookWritten::Status::OutputFailed;
        result.systemError = result.output.error;
        result.reason = result.output.reason;
        return result;
    }
    result.status = WorkbookWritten::Status::Written;
    return result;
}

}  // namespace korimet

namespace korimet {

// runs counts the rows asked for, whatever the outcome. For a CSV, the byte-order mark, header and
// rows are built in memory in the spreadsheet dialect of request.decimal, then written in one
// writeOutputFile call.
ExportDone exportRows(const std::string& libraryFolder, const std::vector<LibraryEntry>& rows,
                      const ExportRequest& request) {
    ExportDone done;
    done.runs = static_cast<int>(rows.size());
    if (request.format == ExportFormat::Workbook) {
        SeasonWorkbook book(request.words);
        for (const LibraryEntry& e : rows)
            book.add(e, wholeMemoOf(libraryFolder, e), unreadableText(e));
        done.written = book.write(request.path);
        return done;
    }
    const CsvDialect dialect = spreadsheetCsv(request.decimal);
    std::string bytes(csvStart(dialect));
    appendCsvHeader(bytes, runColumns(), dialect);
    for (const LibraryEntry& e : rows)
        appendCsvRow(bytes, runRow(e, wholeMemoOf(libraryFolder, e), unreadableText(e)), dialect);
    done.written.output = writeOutputFile(request.path, bytes);
    if (done.written.output) {
        done.written.status = WorkbookWritten::Status::Written;
    } else {
        done.written.status = WorkbookWritten::Status::OutputFailed;
        done.written.systemError = done.written.output.error;
        done.written.reason = done.written.output.reason;
    }
    return done;
}

}  // namespace korimet
