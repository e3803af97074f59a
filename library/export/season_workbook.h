#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/durable_write.h"
#include "library/export/season_export.h"

// The library as a workbook: a sheet `Runs` (runColumns()), a sheet `Laps` (lapColumns()),
// dates as dates, seconds as numbers, lap times also as durations, and a chart per car of
// best and average lap over the season on a sheet of its own.
namespace korimet {

// What the sheet of charts says, in the reader's language.
struct WorkbookWords {
    std::string chartsSheet = "Charts";
    std::string carTitle = "Car {}";  // {} is the car's number
    std::string best = "best";
    std::string average = "average";
    std::string date = "date";
};

struct WorkbookWritten {
    enum class Status {
        Written,
        TemporaryFailed,  // no room for the workbook's own temporary files: reason
        WorkbookFailed,   // the writer refused: reason in its own words
        OutputFailed,     // output: the target was left as it was
    };
    Status status = Status::WorkbookFailed;
    std::string reason;
    int systemError = 0;
    DurableWrite output;
    // Memos longer than a spreadsheet cell holds (32,767 characters), cut there in the
    // workbook; a CSV holds them whole.
    int memosCut = 0;
    explicit operator bool() const { return status == Status::Written; }
};

// Rows go to the workbook's temporary files as they are added, so memory stays that of a run
// whatever the library's size; the charts' few numbers per run are kept until the end.
class SeasonWorkbook {
  public:
    explicit SeasonWorkbook(WorkbookWords words = {});
    ~SeasonWorkbook();
    SeasonWorkbook(const SeasonWorkbook&) = delete;
    SeasonWorkbook& operator=(const SeasonWorkbook&) = delete;

    // A run's row and its laps; `memo` whole, `errorText` for an unreadable file.
    void add(const LibraryEntry& entry, const std::string& memo, const std::string& errorText);

    // Finishes the workbook and writes it under `path` as writeOutputFile does: a failure
    // leaves nothing half-written and an existing file as it was. Once only.
    WorkbookWritten write(const std::string& path);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace korimet

namespace korimet {

// The rows a window shows, in its order, written for a spreadsheet: a CSV of this decimal
// separator's locale or a workbook. Each run's whole memo is read from its file.
enum class ExportFormat { SpreadsheetCsv, Workbook };

struct ExportRequest {
    ExportFormat format = ExportFormat::Workbook;
    std::string path;     // as the system names it
    char decimal = '.';   // of the reader's locale, for the CSV
    WorkbookWords words;  // for the workbook
};

struct ExportDone {
    int runs = 0;
    WorkbookWritten written;  // a CSV's failure is OutputFailed too
};

ExportDone exportRows(const std::string& libraryFolder, const std::vector<LibraryEntry>& rows,
                      const ExportRequest& request);

}  // namespace korimet
