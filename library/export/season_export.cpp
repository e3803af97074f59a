/*
 * Turns library entries into rows of typed cells and writes them as CSV text. runRow and lapRows
 * build one ExportRow per run or per counted lap, in the column order that runColumns and
 * lapColumns name. cellText renders each cell by its kind for a CsvDialect, and appendField quotes
 * it. appendCsvHeader and appendCsvRow join the fields with the dialect's separator and end each
 * line. The spreadsheet dialect differs in decimal mark, separator, line end and date form, and in
 * the apostrophe it puts before text that a spreadsheet would change.
 */
#include "library/export/season_export.h"

#include <langinfo.h>
#include <locale.h>
#include <clocale>

#include <charconv>
#include <cmath>

#include "files/file_error.h"
#include "lapdata/lap_data.h"
#include "lapdata/lap_time.h"
#include "messages/file_messages.h"
#include "runjson/file_names.h"

namespace korimet {

namespace {

ExportCell text(std::string value) {
    ExportCell c;
    c.kind = ExportCell::Kind::Text;
    c.text = std::move(value);
    return c;
}

// The integer is kept in the double field, and numberText later prints it with no fractional part:
// 12 is written as "12".
ExportCell integer(long long value) {
    ExportCell c;
    c.kind = ExportCell::Kind::Integer;
    c.number = static_cast<double>(value);
    return c;
}

ExportCell number(double value) {
    ExportCell c;
    c.kind = ExportCell::Kind::Number;
    c.number = value;
    return c;
}

// A missing value becomes a default cell, the same cell the other builders use for none.
ExportCell optionalNumber(const std::optional<double>& value) {
    return value ? number(*value) : ExportCell{};
}

ExportCell boolean(bool value) {
    ExportCell c;
    c.kind = ExportCell::Kind::Boolean;
    c.flag = value;
    return c;
}

ExportCell dateTime(const LocalTime& time) {
    ExportCell c;
    c.kind = ExportCell::Kind::DateTime;
    c.time = time;
    return c;
}

ExportCell lapTime(double seconds) {
    ExportCell c;
    c.kind = ExportCell::Kind::LapTime;
    c.number = seconds;
    return c;
}

// A statistic of a run without laps is none, where RunStatistics holds 0.
ExportCell statistic(const RunStatistics& s, double value) {
    return s.counted > 0 ? number(value) : ExportCell{};
}

// A name as UTF-8 text, and its exact bytes only when that text is not the name itself.
ExportCell nameText(std::string_view name) { return text(cli::utf8WithReplacements(name)); }
// pathBytes is filled only for a name that is not valid UTF-8, and then holds its percent-encoded
// bytes.
ExportCell nameBytes(std::string_view name) {
    return cli::isUtf8(name) ? ExportCell{} : text(cli::percentEncoded(name));
}

// None gives "", which lapRows writes as an empty text cell.
const char* flagName(LapMark mark) {
    switch (mark) {
        case LapMark::Short:
            return "short";
        case LapMark::Long:
            return "long";
        case LapMark::Corrected:
            return "corrected";
        case LapMark::None:
            break;
    }
    return "";
}

// A field is quoted only when it holds the separator, a double quote, a CR or an LF.
bool needsQuotes(std::string_view value, char separator) {
    for (const char c : value)
        if (c == separator || c == '"' || c == '\n' || c == '\r') return true;
    return false;
}

// Inside quotes, each double quote is doubled: say "hi" is written as "say ""hi""".
void appendField(std::string& out, std::string_view value, char separator) {
    if (!needsQuotes(value, separator)) {
        out += value;
        return;
    }
    out += '"';
    for (const char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// A spreadsheet opened by a double-click takes "=…", "+…", "-…" and "@…" for a formula, which
// at best shows #NAME? for a memo "- new tyres" and at worst runs what a memo says, and takes a
// leading apostrophe for the mark of text, dropping it.
bool spreadsheetWouldChange(std::string_view value) {
    return !value.empty() &&
           (value[0] == '=' || value[0] == '+' || value[0] == '-' || value[0] == '@' ||
            value[0] == '\t' || value[0] == '\r' || value[0] == '\'');
}

// Only Text cells get the apostrophe, so a negative number stays a number. Integer and Number
// cells share numberText with the dialect's decimal mark.
std::string cellText(const ExportCell& cell, const CsvDialect& dialect) {
    switch (cell.kind) {
        case ExportCell::Kind::Empty:
            return {};
        case ExportCell::Kind::Text:
            // A memo "- new tyres" becomes "'- new tyres". If the field also needs quotes, it is
            // quoted after the apostrophe is added.
            if (dialect.forSpreadsheet && spreadsheetWouldChange(cell.text)) return "'" + cell.text;
            return cell.text;
        case ExportCell::Kind::Integer:
        case ExportCell::Kind::Number:
            return numberText(cell.number, dialect.decimal);
        case ExportCell::Kind::Boolean:
            return cell.flag ? "true" : "false";
        case ExportCell::Kind::DateTime:
            // The spreadsheet dialect gets the shown date form, and plain CSV gets the ISO form.
            return dateTimeText(cell.time,
                                dialect.forSpreadsheet ? DateTimeForm::Shown : DateTimeForm::Iso);
        case ExportCell::Kind::LapTime:
            return lapTimeOrPlaceholder(cell.number);
    }
    return {};
}

void endLine(std::string& out, const CsvDialect& dialect) { out += dialect.crlf ? "\r\n" : "\n"; }

}  // namespace

// Built once, on first use. Its order and count of 25 names must match the run_column indices that
// runRow fills, because the header and the rows are written separately.
const std::vector<std::string>& runColumns() {
    static const std::vector<std::string> columns = {"path",
                                                     "pathBytes",
                                                     "downloaded",
                                                     "carId",
                                                     "lapCount",
                                                     "targetTime",
                                                     "raceMinutes",
                                                     "best",
                                                     "worst",
                                                     "average",
                                                     "median",
                                                     "spread",
                                                     "consistency",
                                                     "memo",
                                                     "suspectLaps",
                                                     "corrections",
                                                     "bestThree",
                                                     "bestThreeStart",
                                                     "paceTrend",
                                                     "timeGuessed",
                                                     "versions",
                                                     "memosDiffer",
                                                     "correctionConflicts",
                                                     "error",
                                                     "errorCode"};
    return columns;
}

ExportRow runRow(const LibraryEntry& e, const std::string& memo, const std::string& errorText) {
    // Every column starts as a default cell, and any column not set below stays that way.
    ExportRow row(run_column::count);
    row[run_column::path] = nameText(e.path);
    row[run_column::pathBytes] = nameBytes(e.path);
    // An unreadable entry fills only path, pathBytes, error and errorCode.
    if (!e.readable()) {
        row[run_column::error] = text(errorText);
        row[run_column::errorCode] = text(std::string(fileErrorCodeName(e.error.code)));
        return row;
    }
    const LapData& d = e.content->data;
    const RunStatistics& s = e.statistics;
    row[run_column::downloaded] = dateTime(e.downloaded);
    row[run_column::carId] = integer(d.carId);
    row[run_column::lapCount] = integer(d.lapCount);
    // A target of kNoTargetTime or more means there is no target, and the cell is left default.
    row[run_column::targetTime] =
        d.targetTime < kNoTargetTime ? number(d.targetTime) : ExportCell{};
    row[run_column::raceMinutes] = integer(d.raceMinutes);
    row[run_column::best] = statistic(s, s.best);
    row[run_column::worst] = statistic(s, s.worst);
    row[run_column::average] = statistic(s, s.average);
    row[run_column::median] = optionalNumber(s.median);
    row[run_column::spread] = optionalNumber(s.spread);
    row[run_column::consistency] = optionalNumber(s.consistency);
    row[run_column::memo] = text(memo);
    row[run_column::suspectLaps] = integer(e.suspectLaps);
    row[run_column::corrections] = integer(e.correctionSteps);
    const auto& three = e.pace.bestThree;
    row[run_column::bestThree] = three ? number(three->total) : ExportCell{};
    // start is zero-based but the column is one-based, so a best three that starts at the first
    // lap gives 1.
    row[run_column::bestThreeStart] = three ? integer(three->start + 1) : ExportCell{};
    row[run_column::paceTrend] = optionalNumber(e.pace.trend);
    row[run_column::timeGuessed] = boolean(e.dateGuessed());
    // One name a line: a cell holds the list, and a line break is no character of a name a
    // synchronising tool or an import makes.
    std::string versions;
    // The newline between names makes appendField quote the cell.
    for (const std::string& v : e.versions) {
        if (!versions.empty()) versions += '\n';
        versions += cli::utf8WithReplacements(v);
    }
    row[run_column::versions] = text(std::move(versions));
    row[run_column::memosDiffer] = boolean(e.memosDiffer);
    row[run_column::correctionConflicts] = integer(e.correctionConflicts);
    return row;
}

std::string unreadableText(const LibraryEntry& e) {
    // The window's words; the message names the file by its full path, which may not be UTF-8.
    return e.readable() ? std::string()
                        : cli::utf8WithReplacements(fileMessage(e.error, Language::Japanese));
}

const std::vector<std::string>& lapColumns() {
    static const std::vector<std::string> columns = {"path",    "downloaded", "carId", "lap",
                                                     "seconds", "time",       "flag"};
    return columns;
}

// There is one row per counted lap, not per lapCount, and d.laps must hold at least counted
// entries. If marks is shorter than that, the remaining flags are empty.
std::vector<ExportRow> lapRows(const LibraryEntry& e) {
    std::vector<ExportRow> rows;
    if (!e.readable()) return rows;
    const LapData& d = e.content->data;
    const int counted = e.statistics.counted;
    rows.reserve(static_cast<std::size_t>(counted));
    for (int lap = 0; lap < counted; ++lap) {
        const auto at = static_cast<std::size_t>(lap);
        const LapMark mark = at < e.marks.size() ? e.marks[at] : LapMark::None;
        // Each row follows lapColumns: path, downloaded, carId, a one-based lap number, the
        // seconds as a number, the same seconds as lap-time text, and the flag name.
        rows.push_back({nameText(e.path), dateTime(e.downloaded), integer(d.carId),
                        integer(lap + 1), number(d.laps[at]), lapTime(d.laps[at]),
                        text(flagName(mark))});
    }
    return rows;
}

CsvDialect plainCsv() { return {}; }

// Only ',' gives a decimal comma; any other character gives '.'. With a decimal comma the
// separator is ';', so numbers are not split: spreadsheetCsv(',') writes 3.5 as 3,5 between
// semicolons.
CsvDialect spreadsheetCsv(char decimalSeparator) {
    CsvDialect d;
    d.decimal = decimalSeparator == ',' ? ',' : '.';
    d.separator = d.decimal == ',' ? ';' : ',';
    d.byteOrderMark = true;
    d.crlf = true;
    d.forSpreadsheet = true;
    return d;
}

char decimalSeparatorOf(const char* localeName) {
    // A locale object of its own: the process's locale stays as it is.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(0));
    // A locale that cannot be made gives '.'.
    if (numeric == static_cast<locale_t>(0)) return '.';
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    // The radix is read before freelocale, because the string that nl_langinfo_l returns belongs
    // to that locale object. Any radix that does not start with ',' gives '.'.
    const char separator = radix != nullptr && radix[0] == ',' ? ',' : '.';
    freelocale(numeric);
    return separator;
}

char environmentDecimalSeparator() { return decimalSeparatorOf(""); }

// Column names go through appendField but not cellText, so they are quoted when needed but never
// get an apostrophe.
void appendCsvHeader(std::string& out, const std::vector<std::string>& columns,
                     const CsvDialect& dialect) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) out += dialect.separator;
        appendField(out, columns[i], dialect.separator);
    }
    endLine(out, dialect);
}

// Each cell is rendered for the dialect first and then quoted, so an apostrophe prefix ends up
// inside the quotes.
void appendCsvRow(std::string& out, const ExportRow& row, const CsvDialect& dialect) {
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0) out += dialect.separator;
        appendField(out, cellText(row[i], dialect), dialect.separator);
    }
    endLine(out, dialect);
}

// The dialect's byte order mark, to be written once before the header; it is empty for a dialect
// without one.
std::string_view csvStart(const CsvDialect& dialect) {
    return dialect.byteOrderMark ? std::string_view("\xEF\xBB\xBF") : std::string_view();
}

// Non-finite values and a failed conversion give an empty field. to_chars writes the shortest text
// that reads back as the same double, and the point is then swapped, so 61.25 with ',' becomes
// "61,25".
std::string numberText(double value, char decimal) {
    if (!std::isfinite(value)) return {};
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return {};
    std::string out(buffer, end);
    if (decimal != '.')
        for (char& c : out)
            if (c == '.') c = decimal;
    return out;
}

}  // namespace korimet
