#include <QCoreApplication>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <set>
#include "cli/run_input.h"
#include "cli/verbs.h"
#include "commandline/parse_problem.h"
#include "corrections/settings/limit_settings.h"
#include "lapdata/lap_time.h"
#include "library/export/season_export.h"
#include "library/export/season_workbook.h"
#include "library/run_library.h"
#include "library/settings/library_folder.h"
#include "messages/correction_messages.h"
#include "messages/file_messages.h"
#include "messages/setup_messages.h"
#include "runjson/json_out.h"
#include "setup/car_names.h"

namespace korimet::cli {

namespace {

nlohmann::ordered_json entryJson(const LibraryEntry& e, const std::string& wholeMemo,
                                 const CarNames& cars) {
    nlohmann::ordered_json j;
    putName(j, "path", e.path);
    if (!e.readable()) {
        // The window's words, the same in every locale like every JSON value; the message
        // names the file by its full path, which may not be UTF-8.
        j["error"] = utf8WithReplacements(fileMessage(e.error, Language::Japanese));
        j["errorCode"] = std::string(fileErrorCodeName(e.error.code));
        return j;
    }
    const LapData& d = e.content->data;
    const RunStatistics& s = e.statistics;
    j["downloaded"] = isoText(e.downloaded);
    j["carId"] = d.carId;
    j["lapCount"] = d.lapCount;
    j["targetTime"] = targetTimeJson(d);
    j["raceMinutes"] = d.raceMinutes;
    j["best"] = lapStatisticJson(s, s.best);
    j["worst"] = lapStatisticJson(s, s.worst);
    j["average"] = lapStatisticJson(s, s.average);
    j["median"] = optionalJson(s.median);
    j["spread"] = optionalJson(s.spread);
    j["consistency"] = optionalJson(s.consistency);
    j["memo"] = wholeMemo;
    // Of the laps as listed: corrected where a correction file lies beside the run.
    j["suspectLaps"] = e.suspectLaps;
    j["corrections"] = e.correctionSteps;
    const auto& three = e.pace.bestThree;
    j["bestThree"] = three ? nlohmann::ordered_json(three->total) : nlohmann::ordered_json(nullptr);
    j["bestThreeStart"] =
        three ? nlohmann::ordered_json(three->start + 1) : nlohmann::ordered_json(nullptr);
    j["paceTrend"] = optionalJson(e.pace.trend);
    // Read off a file's time or guessed at import: a date not to trust.
    j["timeGuessed"] = e.dateGuessed();
    // The run's other files (a conflict copy, an imported version), relative like `path`.
    nlohmann::ordered_json versions = nlohmann::ordered_json::array();
    for (const std::string& v : e.versions) {
        nlohmann::ordered_json name;
        putName(name, "path", v);
        versions.push_back(name);
    }
    j["versions"] = versions;
    j["memosDiffer"] = e.memosDiffer;
    j["correctionConflicts"] = e.correctionConflicts;
    // The racer's notes in their order, and the name the library gives the car.
    nlohmann::ordered_json setup = nlohmann::ordered_json::object();
    for (const SetupNote& note : e.setup.notes)
        setup[utf8WithReplacements(note.key)] = utf8WithReplacements(note.value);
    j["setup"] = std::move(setup);
    j["setupCarried"] = e.setup.carried;
    const std::optional<std::string> name = carName(cars, d.carId);
    j["carName"] = name ? nlohmann::ordered_json(utf8WithReplacements(*name))
                        : nlohmann::ordered_json(nullptr);
    return j;
}

void sayCarNamesError(const SetupFileError& error, const std::string& prefix, const Texts& t) {
    std::string message = setupFileMessage(error, SetupFileKind::CarNames, t.language());
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::cerr << prefix << message << "\n";
}

// A name as a terminal shows it on one line: control characters and the backslash escaped.
std::string escapedName(const std::string& name) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> headings(const Texts& t) {
    std::vector<std::string> cells;
    const std::string_view all = t(Text::RunsHeadings);
    for (std::size_t from = 0; from <= all.size();) {
        const std::size_t bar = std::min(all.find('|', from), all.size());
        cells.emplace_back(all.substr(from, bar - from));
        from = bar + 1;
    }
    return cells;
}

// One row of cells per run, the memo's first line only; columns padded to their widest cell,
// the last left free.
std::vector<std::string> tableRow(const LibraryEntry& e, const Texts& t) {
    const std::string car = e.carId ? std::to_string(*e.carId) : "-";
    const bool folder = e.error && e.error.operation == FileOperation::ListFolder;
    const std::string when = folder ? "-" : isoText(e.downloaded);
    if (!e.readable()) {
        std::string error = t.file(e.error);
        std::replace(error.begin(), error.end(), '\n', ' ');
        return {when,
                car,
                "-",
                "-",
                "-",
                "-",
                "-",
                "-",
                "-",
                "-",
                "-",
                escapedName(e.path),
                t(Text::RunsUnreadable) + error};
    }
    const LapData& d = e.content->data;
    const RunStatistics& s = e.statistics;
    // No laps, no times: blank as in the window, not a best of 00m00s00.
    const auto lapTime = [&](double seconds) {
        return s.counted > 0 ? lapTimeOrPlaceholder(seconds) : std::string("-");
    };
    return {when,
            car,
            std::to_string(s.counted),
            std::to_string(e.suspectLaps),
            lapTime(s.best),
            lapTime(s.average),
            lapTime(s.worst),
            s.median ? lapTimeOrPlaceholder(*s.median) : "-",
            fixed2(s.spread),
            fixed2(s.consistency),
            d.targetTime >= kNoTargetTime ? "-" : lapTimeOrPlaceholder(d.targetTime),
            escapedName(e.path),
            e.content->memo};
}

void printTable(std::vector<std::vector<std::string>> rows, const Texts& t) {
    rows.insert(rows.begin(), headings(t));
    printColumns(rows);
}

struct RunsOptions {
    std::string folder;  // empty: the run library the window keeps
    std::optional<int> car;
    std::string from;  // YYYY-MM-DD, empty for no bound
    std::string to;
    bool json = false;
    bool csv = false;
    bool laps = false;
    bool excel = false;
    std::string workbook;            // --xlsx OUT
    std::vector<std::string> setup;  // KEY=VALUE notes a listed run has
};

WorkbookWords workbookWords(const Texts& t) {
    return {t(Text::WorkbookCharts), t(Text::WorkbookCar), t(Text::WorkbookBest),
            t(Text::WorkbookAverage), t(Text::WorkbookDate)};
}

// What went wrong writing the workbook, in the run's language.
std::string workbookReason(const WorkbookWritten& w, const Texts& t) {
    if (w.status == WorkbookWritten::Status::OutputFailed) {
        const DurableWrite& out = w.output;
        // A folder is said as the system says it; a socket or a block device has no words of
        // the system's.
        if (out.status == DurableWrite::Status::NotAFile && out.found != FileKind::Directory)
            return t(Text::NotAnOutput);
        return t.reason(out.found == FileKind::Directory ? EISDIR : out.error);
    }
    if (w.status == WorkbookWritten::Status::TemporaryFailed) return t.reason(w.systemError);
    return w.reason;
}

int runRuns(RunsOptions o, const CLI::App& verb, const Texts& t) {
    bool defaultFolder = false;
    if (o.folder.empty()) {
        if (verb.count("--library") > 0) {
            return wrongArguments(verb, t.with(Text::OptionNeedsValue, {"--library"}));
        }
        // The window's settings store and data location, so both see the same library.
        QCoreApplication::setOrganizationName(QStringLiteral("Korimet"));
        QCoreApplication::setApplicationName(QStringLiteral("Korimet"));
        o.folder = libraryFolder().toStdString();
        defaultFolder = true;
    }
    const bool workbook = verb.count("--xlsx") > 0;
    if (static_cast<int>(o.json) + static_cast<int>(o.csv) + static_cast<int>(workbook) > 1)
        return wrongArguments(verb, t(Text::RunsOneFormat));
    if (o.laps && !o.csv) return wrongArguments(verb, t.with(Text::RunsNeedsCsv, {"--laps"}));
    if (o.excel && !o.csv) return wrongArguments(verb, t.with(Text::RunsNeedsCsv, {"--excel"}));
    if (workbook && o.workbook.empty())
        return wrongArguments(verb, t.with(Text::OptionNeedsValue, {"--xlsx"}));
    std::vector<SetupNote> notes;
    for (const std::string& text : o.setup) {
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals == 0)
            return wrongArguments(verb, t.with(Text::SetupBadNote, {text}));
        notes.push_back({text.substr(0, equals), text.substr(equals + 1)});
    }
    const std::optional<int> from = o.from.empty() ? std::nullopt : dayOf(o.from);
    const std::optional<int> to = o.to.empty() ? std::nullopt : dayOf(o.to);
    // The default library is made with the first run kept: before that it holds nothing,
    // which is no error. A folder named on the command line has to be there.
    std::error_code ec;
    const bool notYetMade = defaultFolder && !std::filesystem::exists(o.folder, ec) && !ec;
    const std::string prefix = messagePrefix(verb);
    std::vector<std::vector<std::string>> rows;
    std::string out = "[";
    bool first = true;
    FileError error;
    const CsvDialect dialect = o.excel ? spreadsheetCsv(environmentDecimalSeparator()) : plainCsv();
    if (o.csv) {
        out = std::string(csvStart(dialect));
        if (o.laps) appendCsvHeader(out, lapColumns(), dialect);
    }
    std::optional<SeasonWorkbook> book;
    if (workbook) book.emplace(workbookWords(t));
    // A day range leaves out runs of other days; a folder that could not be read may hold any.
    const auto keep = [&](const LibraryEntry& e) {
        if (e.error && e.error.operation == FileOperation::ListFolder && notes.empty()) return true;
        const int day = dayNumber(e.downloaded);
        if ((from && day < *from) || (to && day > *to)) return false;
        return std::all_of(notes.begin(), notes.end(), [&](const SetupNote& n) {
            return e.readable() && setupValue(e.setup, n.key) == n.value;
        });
    };
    // The names the library gives its cars, read once the folder was listed (a folder that
    // cannot be read is said once, as the folder); names that cannot be read are said and left
    // out.
    CarNamesRead cars;
    // A CSV row per run has a column for every note key of the runs listed, after the others.
    std::vector<std::string> keys;
    bool headerWritten = false;
    const auto runHeader = [&] {
        std::vector<std::string> columns = runColumns();
        columns.push_back("carName");
        for (const std::string& key : keys) columns.push_back("setup:" + utf8WithReplacements(key));
        appendCsvHeader(out, columns, dialect);
        headerWritten = true;
    };
    const auto listed = [&](const std::vector<LibraryEntry>& rows) {
        cars = loadCarNames(o.folder);
        if (cars.error) sayCarNamesError(cars.error, prefix, t);
        if (!o.csv || o.laps) return;
        std::set<std::string> seen;
        for (const LibraryEntry& e : rows) {
            if (!keep(e)) continue;
            for (const SetupNote& note : e.setup.notes) seen.insert(note.key);
        }
        keys.assign(seen.begin(), seen.end());
        runHeader();
    };
    // Each run is read, said and let go before the next: a library of long memos costs the
    // memory of one of them.
    const auto each = [&](const LibraryEntry& e, const std::string& wholeMemo) {
        // A memo read only in part is still listed; say which.
        if (e.warning) std::cerr << prefix << t.file(e.warning) << "\n";
        if (e.correctionError) {
            std::string message = correctionFileMessage(e.correctionError, t.language());
            std::replace(message.begin(), message.end(), '\n', ' ');
            std::cerr << prefix << message << "\n";
        }
        if (e.setupError) {
            std::string message =
                setupFileMessage(e.setupError, SetupFileKind::Notes, t.language());
            std::replace(message.begin(), message.end(), '\n', ' ');
            std::cerr << prefix << message << "\n";
        }
        const auto errorText = [&] { return unreadableText(e); };
        if (o.json) {
            // One array, one run per line: valid JSON that line tools can still read.
            out += first ? "\n" : ",\n";
            out += jsonLine(entryJson(e, wholeMemo, cars.names));
        } else if (o.csv && o.laps) {
            for (const ExportRow& row : lapRows(e)) appendCsvRow(out, row, dialect);
        } else if (o.csv) {
            ExportRow row = runRow(e, wholeMemo, errorText());
            const auto text = [](std::optional<std::string> value) {
                ExportCell cell;
                if (value) {
                    cell.kind = ExportCell::Kind::Text;
                    cell.text = utf8WithReplacements(*value);
                }
                return cell;
            };
            row.push_back(text(e.carId ? carName(cars.names, *e.carId) : std::nullopt));
            for (const std::string& key : keys) row.push_back(text(setupValue(e.setup, key)));
            appendCsvRow(out, row, dialect);
        } else if (book) {
            book->add(e, wholeMemo, errorText());
        } else {
            rows.push_back(tableRow(e, t));
        }
        if (out.size() > 64 * 1024) {
            std::cout << out;
            out.clear();
        }
        first = false;
    };
    if (!notYetMade && !forEachLibraryRun(o.folder, o.car, error, each,
                                          readSuspectLimits(QSettings()), keep, listed)) {
        std::cerr << prefix << t.file(error) << "\n";
        return 2;
    }
    if (o.csv && !o.laps && !headerWritten) runHeader();
    if (book) {
        const WorkbookWritten w = book->write(o.workbook);
        if (w.memosCut > 0)
            std::cerr << prefix << t.with(Text::WorkbookMemosCut, {std::to_string(w.memosCut)})
                      << "\n";
        if (!w) {
            std::cerr << prefix
                      << t.with(Text::WorkbookNotWritten, {o.workbook, workbookReason(w, t)})
                      << "\n";
            return 2;
        }
        return 0;
    }
    if (o.json) {
        std::cout << out << (first ? "]\n" : "\n]\n");
    } else if (o.csv) {
        std::cout << out;
    } else {
        printTable(std::move(rows), t);
    }
    std::cout.flush();
    return 0;
}

}  // namespace

VerbRun runsVerb(CLI::App& verb, const Texts& texts) {
    auto options = std::make_shared<RunsOptions>();
    verb.add_option("--library", options->folder, texts(Text::RunsLibrary))->type_name("DIR");
    verb.add_option("--car", options->car, texts(Text::RunsCar))
        ->type_name("N")
        ->check(wholeNumberIn(0, 255, texts));
    verb.add_option("--from", options->from, texts(Text::RunsFrom))
        ->type_name("DATE")
        ->check(dateText(texts));
    verb.add_option("--to", options->to, texts(Text::RunsTo))
        ->type_name("DATE")
        ->check(dateText(texts));
    verb.add_flag("--json", options->json, texts(Text::RunsJson))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.add_flag("--csv", options->csv, texts(Text::RunsCsv))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.add_flag("--laps", options->laps, texts(Text::RunsLaps))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.add_flag("--excel", options->excel, texts(Text::RunsExcel))
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    verb.add_option("--setup", options->setup, texts(Text::RunsSetup))
        ->type_name("KEY=VALUE")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    verb.add_option("--xlsx", options->workbook, texts(Text::RunsXlsx))->type_name("OUT.xlsx");
    verb.footer(texts(Text::RunsExit));
    return [options, texts, &verb] { return runRuns(*options, verb, texts); };
}

}  // namespace korimet::cli
