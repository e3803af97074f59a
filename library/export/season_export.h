#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corrections/run_view.h"
#include "library/run_library.h"

// The library as tables for spreadsheets: one row per run with the columns `runs --json`
// gives, or one row per lap as the program shows them. The cells are typed, so that a CSV
// writes them as text and a workbook as numbers, dates and durations.
namespace korimet {

struct ExportCell {
    enum class Kind {
        Empty,     // a null of the JSON listing
        Text,      // UTF-8
        Integer,   // number
        Number,    // number
        Boolean,   // flag
        DateTime,  // time
        LapTime,   // number, in seconds: "01m23s45" as text, a duration in a workbook
    };
    Kind kind = Kind::Empty;
    std::string text;
    double number = 0.0;
    bool flag = false;
    LocalTime time;
    friend bool operator==(const ExportCell&, const ExportCell&) = default;
};

using ExportRow = std::vector<ExportCell>;

// The header of a run row: the keys of `runs --json` in their order, those only some rows
// have (a name's bytes, an unreadable file's reason) included.
const std::vector<std::string>& runColumns();
// A run's row. `memo` is the whole memo; `errorText` says why an unreadable file was not read.
ExportRow runRow(const LibraryEntry& entry, const std::string& memo, const std::string& errorText);

// Why an unreadable row was not read, in the same words whatever the locale, as `runs --json`
// gives it; empty for a readable one.
std::string unreadableText(const LibraryEntry& entry);

// The header of a lap row: the run's path, downloaded and carId, then lap, seconds, time, flag.
const std::vector<std::string>& lapColumns();
// One row per counted lap of a readable run, as corrected, flagged short, long or corrected.
std::vector<ExportRow> lapRows(const LibraryEntry& entry);

// Where each key of runColumns() is in a run's row.
namespace run_column {
enum : std::size_t {
    path,
    pathBytes,
    downloaded,
    carId,
    lapCount,
    targetTime,
    raceMinutes,
    best,
    worst,
    average,
    median,
    spread,
    consistency,
    memo,
    suspectLaps,
    corrections,
    bestThree,
    bestThreeStart,
    paceTrend,
    timeGuessed,
    versions,
    memosDiffer,
    correctionConflicts,
    error,
    errorCode,
    count
};
}  // namespace run_column

// How a CSV file is written.
struct CsvDialect {
    char separator = ',';
    char decimal = '.';
    bool byteOrderMark = false;
    bool crlf = false;
    // For a spreadsheet opened by a double-click: dates as it reads them ("2026-12-10
    // 14:35:12"), and text that would start a formula ("=", "+", "-", "@") or starts with an
    // apostrophe kept as text by a leading apostrophe, which the spreadsheet takes away.
    bool forSpreadsheet = false;
};

// For programs: commas, dot decimals, UTF-8 without a byte-order mark, LF, whatever the locale.
CsvDialect plainCsv();
// For a spreadsheet in a locale with this decimal separator: a byte-order mark (else Japanese
// spreadsheets read Shift_JIS), CRLF, and where decimals take a comma, ';' between fields.
CsvDialect spreadsheetCsv(char decimalSeparator);
// The decimal separator of the numeric locale the environment names (LC_ALL, LC_NUMERIC,
// LANG), '.' where it names none or one not made on this system.
char environmentDecimalSeparator();
// The same for a named locale ("de_DE.UTF-8").
char decimalSeparatorOf(const char* localeName);

// Appends one CSV line (RFC 4180 quoting) to `out`.
void appendCsvHeader(std::string& out, const std::vector<std::string>& columns,
                     const CsvDialect& dialect);
void appendCsvRow(std::string& out, const ExportRow& row, const CsvDialect& dialect);
// What opens a file in the dialect: the byte-order mark, if any.
std::string_view csvStart(const CsvDialect& dialect);

// A number as a program writes it: the shortest text that reads back as the same double.
std::string numberText(double value, char decimal = '.');

}  // namespace korimet
